/*
 * Turns a live run into the text of one scenario file. Begin snapshots the starting state and
 * installs two input taps; key, button, pointer, scripted and resize steps then pass through Add
 * as compact entries, while mouse motion is pooled and enters through FlushMotion. Stamps count
 * from the engine's frame count at Begin. Finish detaches the taps, turns the entries into JSON
 * and replaces the target file. Before Begin and after Finish, Record, PollInput and FrameTime do
 * nothing.
 */
#include "platform/backend/headless/ReplayRecorder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/backend/headless/ScenarioFile.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputCodes.h"
#include "platform/input/InputSystem.h"
#include "platform/services/WallClock.h"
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
      // Each value is wrapped in an object naming its type, so an int 3 and a float 3 stay
      // distinct in the file.
      prefs_[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      // JSON has no notation for NaN or infinity, so such a value could not be read back as the
      // number it was.
      if (!std::isfinite(*f)) {
        Log::Warning("recording: the save data's '" + key + "' is not a finite number and is left out");
        continue;
      }
      prefs_[key] = {{"float", static_cast<double>(*f)}};
    } else {
      prefs_[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  const WallClock& clock = WallClock::Current();
  // The clock is read once, so the written time and its local offset belong to the same instant.
  const WallClock::TimePoint now = clock.Now();
  wallClock_ = WallClock::IsoText(now, clock.LocalOffsetSeconds(now));
  screenW_ = Screen::width();
  screenH_ = Screen::height();
  dpi_ = Screen::dpi();

  // The taps only note the call: the JSON is made when the file is written.
  InputSystem::Get().SetFeedTap([this](const InputSystem::FeedCall& c) {
    using K = InputSystem::FeedCall::Kind;
    const int32_t frame = LandingFrame();
    if (c.kind == K::MouseMove || c.kind == K::MousePosition) {
      // Flush before motionFrame_ changes: FlushMotion stamps the pooled motion with it and then
      // resets it to -1.
      if (frame != motionFrame_) FlushMotion();
      motionFrame_ = frame;
      if (c.kind == K::MouseMove) {
        // Moves add up while positions replace each other: moves of (3, 1) and (2, -1) in one
        // frame leave a single step of (5, 0), but two positions leave just the later one.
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
    Entry e{frame, Kind::Key, c.down, c.code, c.x, c.y, 0};
    switch (c.kind) {
      case K::Key: e.kind = Kind::Key; break;
      case K::MouseButton: e.kind = Kind::MouseButton; break;
      case K::MouseWheel: e.kind = Kind::Wheel; break;
      case K::PadAxis: e.kind = Kind::PadAxis; break;
      case K::PadButton: e.kind = Kind::PadButton; break;
      case K::ReleaseAll: e.kind = Kind::ReleaseAll; break;
      case K::Button:
        e.kind = c.down ? Kind::Down : Kind::Up;
        // The name pointer is read for simulated buttons and axes alone; the other kinds are
        // identified by their code.
        e.extra = NameIndex(*c.name);
        break;
      case K::Axis:
        e.kind = Kind::Axis;
        e.extra = NameIndex(*c.name);
        break;
      case K::MouseMove:
      case K::MousePosition: break;
    }
    Add(e);
  });
  UISystem::Get().SetPointerTap([this](const PointerInput& p) {
    // Button and action share one field: button 1 with action value 2 packs to 513, and StepJson
    // unpacks 513 / 256 = 2 and 513 % 256 = 1. This holds while the button number stays below 256.
    Add({LandingFrame(), Kind::Pointer, false, p.pointerId, p.position.x, p.position.y,
         static_cast<uint32_t>(p.button) + 256u * static_cast<uint32_t>(p.action)});
  });
}

// Returns the name's position, adding it on first use. Entries keep that position, so names_ must
// not be reordered or shortened before Finish has built the steps.
uint32_t ReplayRecorder::NameIndex(const std::string& name) {
  // A run names a handful of buttons and axes.
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<uint32_t>(i);
  names_.push_back(name);
  return static_cast<uint32_t>(names_.size() - 1);
}

// Does nothing once finished_ is set, so Finish has to call it before setting that flag or the
// taps would stay installed. They capture this recorder's pointer.
void ReplayRecorder::Detach() {
  if (!begun_ || finished_) return;
  if (InputSystem* in = Engine::Get().GetSystem<InputSystem>()) in->SetFeedTap(nullptr);
  if (UISystem* ui = UISystem::Find()) ui->SetPointerTap(nullptr);
}

// Gives the frame number, relative to Begin, that an input made now belongs to. With a start at
// 100 and a count of 104, a call inside a frame gives 4 and a call between frames gives 5.
int32_t ReplayRecorder::LandingFrame() const {
  Engine& engine = Engine::Get();
  return static_cast<int32_t>(engine.time().frameCount + (engine.inFrame() ? 0 : 1) - startFrame_);
}

// Motion pooled for another frame is written first, which keeps stamps in order. Within one frame
// the pool stays open, so a key pressed after a mouse move is stored ahead of that move.
void ReplayRecorder::Add(const Entry& e) {
  if (!begun_ || finished_) return;
  if (e.frame != motionFrame_) FlushMotion();
  entries_.push_back(e);
}

void ReplayRecorder::Record(Json step) {
  if (!begun_ || finished_) return;
  step.erase("frame");  // a replay re-recorded: its stamps are not this run's
  // Stored before Add is called, because the entry refers to the step by its index, size() - 1.
  scripted_.push_back(std::move(step));
  Add({LandingFrame(), Kind::Scripted, false, 0, 0, 0, static_cast<uint32_t>(scripted_.size() - 1)});
}

// Clearing both flags makes a repeated call add nothing. The old position may stay in place, since
// havePosition_ decides whether it counts.
void ReplayRecorder::FlushMotion() {
  if (haveMotion_) entries_.push_back({motionFrame_, Kind::MouseMove, false, 0, motionX_, motionY_, 0});
  if (havePosition_) entries_.push_back({motionFrame_, Kind::MousePosition, false, 0, positionX_, positionY_, 0});
  motionX_ = motionY_ = 0;
  haveMotion_ = havePosition_ = false;
  motionFrame_ = -1;
}

// Runs only from Finish, when names_ and scripted_ are complete. What code and extra mean depends
// on the kind, so a change to how an entry is filled needs the matching change here.
Json ReplayRecorder::StepJson(const Entry& e) const {
  switch (e.kind) {
    case Kind::Key: return {{"key", KeyCodeName(static_cast<KeyCode>(e.code))}, {"down", e.down}};
    case Kind::MouseButton: return {{"mouse_button", e.code}, {"down", e.down}};
    case Kind::MouseMove: return {{"mouse_move", Pair(e.x, e.y)}};
    case Kind::MousePosition: return {{"mouse_position", Pair(e.x, e.y)}};
    case Kind::Wheel: return {{"wheel", static_cast<double>(e.x)}};
    case Kind::PadAxis: return {{"pad_axis", GamepadAxisName(static_cast<GamepadAxis>(e.code))}, {"value", static_cast<double>(e.x)}};
    case Kind::PadButton: return {{"pad_button", GamepadButtonName(static_cast<GamepadButton>(e.code))}, {"down", e.down}};
    case Kind::ReleaseAll: return {{"release_all", true}};
    case Kind::Down: return {{"down", names_[e.extra]}};
    case Kind::Up: return {{"up", names_[e.extra]}};
    case Kind::Axis: return {{"axis", names_[e.extra]}, {"value", static_cast<double>(e.x)}};
    case Kind::Pointer:
      return {{"pointer", e.code},
              {"action", PointerActionName(static_cast<PointerInput::Action>(e.extra / 256))},
              {"position", Pair(e.x, e.y)},
              {"button", e.extra % 256}};
    case Kind::Screen: return {{"screen", {e.code, e.extra}}};
    case Kind::Scripted: return scripted_[e.extra];
  }
  return Json::object();
}

// Compares with the size last noted, so a resize adds one step and an unchanged size adds none.
void ReplayRecorder::PollInput() {
  if (!begun_ || finished_) return;
  if (Screen::width() != screenW_ || Screen::height() != screenH_) {
    screenW_ = Screen::width();
    screenH_ = Screen::height();
    Add({LandingFrame(), Kind::Screen, false, screenW_, 0, 0, static_cast<uint32_t>(screenH_)});
  }
}

// Every length is kept, even fixed ones, because a single differing frame makes Finish write the
// whole list. The comparison is exact: a length merely close to kFixedStep counts as different.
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
  // Motion of the last frame is still pooled at this point, as no later input has pushed it out.
  FlushMotion();
  Detach();
  finished_ = true;
  Engine& engine = Engine::Get();
  const int64_t frames = engine.time().frameCount - startFrame_;

  std::vector<std::pair<int64_t, Json>> steps;  // stamp (0: none), step
  steps.reserve(entries_.size() + 8);
  entries_.ForEach([&](const Entry& e) { steps.emplace_back(e.frame, StepJson(e)); });
  // Checked after the last frame (a run outside any scene only waits for it).
  const std::string active = engine.scenes().GetActiveScene().name;
  steps.emplace_back(frames + 1, active.empty() ? Json{{"wait_frames", 0}} : Json{{"expect", {{"scene", active}}}});
  // Stamp 0 writes these without a "frame" key, directly after the stamped step above: for a run
  // of 300 frames that one carries 301.
  for (const Json& e : endState) steps.emplace_back(0, Json{{"expect", e}});

  Json recorded = {{"window", window_}, {"frames", frames}};
  // One line per step, so a bug report reads (and diffs) frame by frame.
  std::string text = "{\n";
  // Each line ends in a comma, so "steps" must remain the last key for the text to be valid JSON.
  auto key = [&](const char* k, const Json& v) { text += " \"" + std::string(k) + "\": " + v.dump() + ",\n"; };
  key("version", ScenarioFile::kFormatVersion);
  key("comment", "Recorded with sniper --record; replay with sniper --scenario FILE.");
  key("recorded", recorded);
  key("seed", seed_);
  key("screen", Json::array({screenW_, screenH_}));
  key("dpi", static_cast<double>(dpi_));
  key("prefs", prefs_);
  key("scene", scene_);
  key("wall_clock", wallClock_);
  if (!allFixed_) {
    std::vector<double> times;
    times.reserve(frameTimes_.size());
    frameTimes_.ForEach([&](double t) { times.push_back(t); });
    key("frame_times", times);
  }
  text += " \"steps\": [\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    // The stamp first, so the file reads frame by frame (objects keep their keys sorted).
    const auto& [frame, step] = steps[i];
    std::string line = step.dump();
    // The stamp is spliced in by dropping the step's opening brace: {"down":true,"key":"A"} at
    // frame 12 becomes {"frame":12,"down":true,"key":"A"}. An empty step has no members to follow,
    // so it takes a closing brace instead of a comma.
    if (frame > 0) line = "{\"frame\":" + std::to_string(frame) + (step.empty() ? "}" : "," + line.substr(1));
    text += "  " + line + (i + 1 < steps.size() ? ",\n" : "\n");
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
    // Forces buffered text out so that a full disk, for example, shows in the stream state before
    // the rename. The enclosing block then closes the file.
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
    // The message is built before the cleanup below, which reuses ec and would overwrite the
    // reason.
    error = file_ + ": cannot write the recording (" + ec.message() + ")";
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace sniper
