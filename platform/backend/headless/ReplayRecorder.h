#pragma once
// Records a run as a scenario file that replays it headless: the format
// version, the seed, the save data and screen at the start, the scene, every
// input stamped with the frame it lands in, the frame lengths when they were
// not all the fixed step, and expectations of the end state, so the replay
// checks itself.
//
// Inputs reach it through the input and UI systems' feed taps (keys, mouse,
// gamepad, simulated buttons and axes, pointers on the on-screen controls)
// and from the scenario runner (clicks, aims, calls, field and preference
// writes, scene loads). A feed call made between frames, or while a frame
// polls its devices, lands in the next poll of the input system; both count
// as that frame ("frame": N: applied before frame N runs).
//
// Whoever drives the frames tells it each frame's length (FrameTime) just
// before the frame; an engine system, it notices a screen resize in the poll.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace sniper {

using Json = nlohmann::json;

class ReplayRecorder final : public EngineSystem {
 public:
  // Frames of this length are the replay's own step and are not written.
  static constexpr double kFixedStep = 1.0 / 60.0;

  ReplayRecorder(std::string file, uint64_t seed, bool window);
  const char* SystemName() const override { return "ReplayRecorder"; }
  void PollInput() override;

  // Call once the starting save data is in place and before the scene loads:
  // takes the save data and screen and starts listening to the inputs.
  void Begin(const std::string& scene);
  // A step the run made (an input or an action), stamped with its frame.
  void Record(Json step);
  // The length of the frame about to run, in real seconds.
  void FrameTime(double seconds);
  // Stops listening, appends the end-state expectations (the active scene
  // and `endState`, checked after the last frame) and writes the file. False
  // with the reason when it cannot be written; an older file of that name
  // is then left as it was.
  bool Finish(const std::vector<Json>& endState, std::string& error);

  bool begun() const { return begun_; }
  size_t stepCount() const { return steps_.size(); }
  const std::string& file() const { return file_; }

 private:
  int64_t LandingFrame() const;
  void Stamp(Json& step, int64_t frame);
  void FlushMotion();
  void Detach();

  std::string file_;
  uint64_t seed_;
  bool window_;
  bool begun_ = false;
  bool finished_ = false;
  std::string scene_;
  Json prefs_ = Json::object();
  int screenW_ = 0, screenH_ = 0;
  float dpi_ = 0;
  int64_t startFrame_ = 0;
  std::vector<Json> steps_;
  std::vector<double> frameTimes_;
  bool allFixed_ = true;
  // Mouse motion and pointer position of one frame are summed and kept in
  // the order the input system sums and keeps them, and written once.
  int64_t motionFrame_ = -1;
  float motionX_ = 0, motionY_ = 0;
  bool haveMotion_ = false;
  float positionX_ = 0, positionY_ = 0;
  bool havePosition_ = false;
};

}  // namespace sniper
