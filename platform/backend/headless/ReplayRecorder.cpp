#include "platform/backend/headless/ReplayRecorder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/backend/headless/ScenarioFile.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputCodes.h"
#include "platform/input/InputSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

namespace sniper {

namespace {

const char* PointerActionName(PointerInput::Action a) {
  switch (a) {
    case PointerInput::Action::Down: return "down";
    case PointerInput::Action::Up: return "up";
    case PointerInput::Action::Move: return "move";
  }
  return "move";
}

// Floats go out as the doubles they convert to exactly, so they read back
// to the same bits.
Json Pair(float x, float y) { return Json::array({static_cast<double>(x), static_cast<double>(y)}); }

}  // namespace

ReplayRecorder::ReplayRecorder(std::string file, uint64_t seed, bool window)
    : file_(std::move(file)), seed_(seed), window_(window) {}

void ReplayRecorder::Begin(const std::string& scene) {
  if (begun_) return;
  begun_ = true;
  scene_ = scene;
  Engine& engine = Engine::Get();
  startFrame_ = engine.time().frameCount;
  for (auto& [key, value] : PlayerPrefs::Store().Entries()) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      prefs_[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      if (!std::isfinite(*f)) {
        Log::Warning("recording: the save data's '" + key + "' is not a finite number and is left out");
        continue;
      }
      prefs_[key] = {{"float", static_cast<double>(*f)}};
    } else {
      prefs_[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  screenW_ = Screen::width();
  screenH_ = Screen::height();
  dpi_ = Screen::dpi();

  InputSystem::Get().SetFeedTap([this](const InputSystem::FeedCall& c) {
    using K = InputSystem::FeedCall::Kind;
    const int64_t frame = LandingFrame();
    if (c.kind == K::MouseMove || c.kind == K::MousePosition) {
      if (frame != motionFrame_) FlushMotion();
      motionFrame_ = frame;
      if (c.kind == K::MouseMove) {
        motionX_ += c.x;
        motionY_ += c.y;
        haveMotion_ = true;
      } else {
        positionX_ = c.x;
        positionY_ = c.y;
        havePosition_ = true;
      }
      return;
    }
    Json step;
    switch (c.kind) {
      case K::Key: step = {{"key", KeyCodeName(static_cast<KeyCode>(c.code))}, {"down", c.down}}; break;
      case K::MouseButton: step = {{"mouse_button", c.code}, {"down", c.down}}; break;
      case K::MouseWheel: step = {{"wheel", static_cast<double>(c.x)}}; break;
      case K::PadAxis: step = {{"pad_axis", GamepadAxisName(static_cast<GamepadAxis>(c.code))}, {"value", static_cast<double>(c.x)}}; break;
      case K::PadButton: step = {{"pad_button", GamepadButtonName(static_cast<GamepadButton>(c.code))}, {"down", c.down}}; break;
      case K::ReleaseAll: step = {{"release_all", true}}; break;
      case K::Button: step = {{c.down ? "down" : "up", *c.name}}; break;
      case K::Axis: step = {{"axis", *c.name}, {"value", static_cast<double>(c.x)}}; break;
      case K::MouseMove:
      case K::MousePosition: break;
    }
    Record(std::move(step));
  });
  UISystem::Get().SetPointerTap([this](const PointerInput& p) {
    Record({{"pointer", p.pointerId},
            {"action", PointerActionName(p.action)},
            {"position", Pair(p.position.x, p.position.y)},
            {"button", static_cast<int>(p.button)}});
  });
}

void ReplayRecorder::Detach() {
  if (!begun_ || finished_) return;
  if (InputSystem* in = Engine::Get().GetSystem<InputSystem>()) in->SetFeedTap(nullptr);
  if (UISystem* ui = UISystem::Find()) ui->SetPointerTap(nullptr);
}

int64_t ReplayRecorder::LandingFrame() const {
  Engine& engine = Engine::Get();
  return engine.time().frameCount + (engine.inFrame() ? 0 : 1) - startFrame_;
}

void ReplayRecorder::Stamp(Json& step, int64_t frame) { step["frame"] = frame; }

void ReplayRecorder::Record(Json step) {
  if (!begun_ || finished_) return;
  const int64_t frame = LandingFrame();
  if (frame != motionFrame_) FlushMotion();
  // The runner's own keys are not the step's: drop a stamp it was given.
  step.erase("frame");
  Stamp(step, frame);
  steps_.push_back(std::move(step));
}

void ReplayRecorder::FlushMotion() {
  if (haveMotion_) {
    Json s = {{"mouse_move", Pair(motionX_, motionY_)}};
    Stamp(s, motionFrame_);
    steps_.push_back(std::move(s));
  }
  if (havePosition_) {
    Json s = {{"mouse_position", Pair(positionX_, positionY_)}};
    Stamp(s, motionFrame_);
    steps_.push_back(std::move(s));
  }
  motionX_ = motionY_ = 0;
  haveMotion_ = havePosition_ = false;
  motionFrame_ = -1;
}

void ReplayRecorder::PollInput() {
  if (!begun_ || finished_) return;
  if (Screen::width() != screenW_ || Screen::height() != screenH_) {
    screenW_ = Screen::width();
    screenH_ = Screen::height();
    Record({{"screen", {screenW_, screenH_}}});
  }
}

void ReplayRecorder::FrameTime(double seconds) {
  if (!begun_ || finished_) return;
  frameTimes_.push_back(seconds);
  if (seconds != kFixedStep) allFixed_ = false;
}

bool ReplayRecorder::Finish(const std::vector<Json>& endState, std::string& error) {
  if (!begun_) {
    error = "nothing was recorded (the run never started)";
    return false;
  }
  if (finished_) {
    error = "the recording was already written";
    return false;
  }
  FlushMotion();
  Detach();
  finished_ = true;
  Engine& engine = Engine::Get();
  const int64_t frames = engine.time().frameCount - startFrame_;

  std::vector<Json> ends;
  ends.push_back({{"scene", engine.scenes().GetActiveScene().name}});
  for (const Json& e : endState) ends.push_back(e);
  for (size_t i = 0; i < ends.size(); ++i) {
    Json s = {{"expect", ends[i]}};
    if (i == 0) Stamp(s, frames + 1);  // after the last frame, before another
    steps_.push_back(std::move(s));
  }

  Json recorded = {{"window", window_}, {"frames", frames}};
  // One line per step, so a bug report reads (and diffs) frame by frame.
  std::string text = "{\n";
  auto key = [&](const char* k, const Json& v) { text += " \"" + std::string(k) + "\": " + v.dump() + ",\n"; };
  key("version", ScenarioFile::kFormatVersion);
  key("comment", "Recorded with sniper --record; replay with sniper --scenario FILE.");
  key("recorded", recorded);
  key("seed", seed_);
  key("screen", Json::array({screenW_, screenH_}));
  key("dpi", static_cast<double>(dpi_));
  key("prefs", prefs_);
  key("scene", scene_);
  if (!allFixed_) key("frame_times", frameTimes_);
  text += " \"steps\": [\n";
  for (size_t i = 0; i < steps_.size(); ++i) {
    // The stamp first, so the file reads frame by frame (objects keep their keys sorted).
    Json step = steps_[i];
    std::string line;
    if (step.contains("frame")) {
      line = "{\"frame\":" + step["frame"].dump();
      step.erase("frame");
      line += step.empty() ? "}" : "," + step.dump().substr(1);
    } else {
      line = step.dump();
    }
    text += "  " + line + (i + 1 < steps_.size() ? ",\n" : "\n");
  }
  text += " ]\n}\n";

  // Written beside the target and moved over it, so a failed write leaves
  // an older recording whole.
  const std::string tmp = file_ + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = file_ + ": cannot write the recording";
      return false;
    }
    out << text;
    out.flush();
    if (!out) {
      error = file_ + ": cannot write the recording";
      std::filesystem::remove(tmp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file_, ec);
  if (ec) {
    error = file_ + ": cannot write the recording (" + ec.message() + ")";
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace sniper
