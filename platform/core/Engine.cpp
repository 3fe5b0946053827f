#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"

namespace sniper {

namespace {
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

Engine::Engine(const EngineConfig& config) : config_(config) {
  SNIPER_ASSERT(current_ == nullptr, "only one engine may exist at a time");
  current_ = this;
  Log::SetConsoleEnabled(!config.quietLog);
  Random::InitState(config.seed);
  scenes_ = std::make_unique<SceneManager>(*this);
  std::string error;
  scenes_->ReadBuildList(error);  // a missing build list only matters when a scene is loaded by index
}

Engine::~Engine() {
  scheduler_.DestroyEverything();
  systemsSerial_ = NextSystemsSerial();  // nothing cached may point into the list being torn down
  systems_.clear();
  systemsSerial_ = NextSystemsSerial();
  scenes_.reset();
  Assets::Clear();
  current_ = nullptr;
}

uint64_t Engine::NextSystemsSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

Engine& Engine::Get() {
  SNIPER_ASSERT(current_ != nullptr, "no engine: create a sniper::Engine first");
  return *current_;
}


void Engine::RegisterObject(GameObject* go) { objects_.push_back(go); }

void Engine::UnregisterObject(GameObject* go) {
  auto it = std::find(objects_.begin(), objects_.end(), go);
  if (it != objects_.end()) {
    *it = objects_.back();
    objects_.pop_back();
  }
}

void Engine::NotifySceneUnloading(int sceneHandle) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(sceneHandle);
}

void Engine::Frame(double realDelta) {
  inFrame_ = true;
  TimeState& t = time_;

  // 1. time
  if (realDelta < 0) realDelta = 0;
  t.unscaledDeltaTime = static_cast<float>(realDelta);
  t.realTime += realDelta;
  float dt = std::min(static_cast<float>(realDelta), t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = dt;
  t.scaledTime += dt;
  ++t.frameCount;
  t.smoothDeltaTime = t.smoothDeltaTime * 0.8f + dt * 0.2f;

  // 2. input
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();  // a hook may add a system

  // 3. starts
  scheduler_.RunPendingStarts();

  // 4. fixed steps
  int steps = 0;
  while (t.fixedTime + t.fixedDeltaTime <= t.scaledTime + 1e-9) {
    if (++steps > kMaxFixedStepsPerFrame) {
      t.fixedTime = t.scaledTime;  // drop the backlog rather than spiral
      break;
    }
    float fdt = t.fixedDeltaTime;
    t.fixedTime += fdt;
    t.inFixedStep = true;
    scheduler_.RunFixedUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fdt);  // a hook may add a system
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFixedStep();  // a hook may add a system
    scheduler_.RunRoutines(true);
    t.inFixedStep = false;
  }

  // 5-8. starts, Update, delayed calls, routines, LateUpdate
  scheduler_.RunPendingStarts();
  scheduler_.RunUpdate();
  scheduler_.RunDelayedCalls();
  scheduler_.RunRoutines(false);
  scheduler_.RunLateUpdate();

  // 9. draw
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw();  // a hook may add a system

  // 10. destruction
  scheduler_.RunDestruction(true);

  // 11. scene loads
  scenes_->ProcessPending();

  // 12. end of frame
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();  // a hook may add a system
  inFrame_ = false;
}

void Engine::RunFrames(int n, double frameSeconds) {
  for (int i = 0; i < n; ++i) Frame(frameSeconds);
}

void Engine::RunFor(double seconds, double frameSeconds) {
  double end = time_.scaledTime + seconds - 1e-9;
  // Time scale 0 would never get there: fall back to real time then.
  double realEnd = time_.realTime + seconds - 1e-9;
  while (time_.scaledTime < end) {
    if (time_.timeScale <= 0.0f && time_.realTime >= realEnd) break;
    Frame(frameSeconds);
  }
}

}  // namespace sniper
