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
  size_t stepCount() const { return entries_.size(); }
  const std::string& file() const { return file_; }

 private:
  // One recorded step, kept compact while the run goes (JSON is written at
  // the end): an input, or a scripted step kept as written.
  enum class Kind : uint8_t {
    Key, MouseButton, MouseMove, MousePosition, Wheel, PadAxis, PadButton, ReleaseAll, Down, Up, Axis,
    Pointer, Screen, Scripted
  };
  struct Entry {
    int32_t frame;
    Kind kind;
    bool down;
    int32_t code;    // key, mouse button, pad axis or button, pointer id, screen width
    float x, y;      // motion, position, wheel, axis value
    uint32_t extra;  // Down/Up/Axis: index into names_; Scripted: into scripted_;
                     // Pointer: button + 256 * action; Screen: height
  };
  // Appends in blocks that never move, so a long run neither copies what it
  // has kept nor maps and faults in a doubled buffer in the middle of a frame.
  template <typename T>
  class BlockLog {
   public:
    void push_back(const T& v) {
      if (blocks_.empty() || blocks_.back().size() == kBlock) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlock);
      }
      blocks_.back().push_back(v);
      ++size_;
    }
    size_t size() const { return size_; }
    template <typename F>
    void ForEach(F&& f) const {
      for (const auto& b : blocks_)
        for (const T& v : b) f(v);
    }

   private:
    static constexpr size_t kBlock = 65536 / sizeof(T);
    std::vector<std::vector<T>> blocks_;
    size_t size_ = 0;
  };
  int32_t LandingFrame() const;
  void Add(const Entry& e);
  void FlushMotion();
  void Detach();
  uint32_t NameIndex(const std::string& name);
  Json StepJson(const Entry& e) const;

  std::string file_;
  uint64_t seed_;
  bool window_;
  bool begun_ = false;
  bool finished_ = false;
  std::string scene_;
  std::string wallClock_;  // the calendar time at the start, as the scenario key writes it
  Json prefs_ = Json::object();
  int screenW_ = 0, screenH_ = 0;
  float dpi_ = 0;
  int64_t startFrame_ = 0;
  BlockLog<Entry> entries_;
  std::vector<std::string> names_;  // simulated buttons and axes seen
  std::vector<Json> scripted_;
  BlockLog<double> frameTimes_;
  bool allFixed_ = true;
  // Mouse motion and pointer position of one frame are summed and kept in
  // the order the input system sums and keeps them, and written once.
  int32_t motionFrame_ = -1;
  float motionX_ = 0, motionY_ = 0;
  bool haveMotion_ = false;
  float positionX_ = 0, positionY_ = 0;
  bool havePosition_ = false;
};

}  // namespace sniper
