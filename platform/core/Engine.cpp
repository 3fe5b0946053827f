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
  bySlot_.fill(nullptr);  // nothing may be found in the list being torn down
  systems_.clear();
  scenes_.reset();
  Assets::Clear();
  current_ = nullptr;
}

void Engine::Insert(std::unique_ptr<EngineSystem> system) {
  const SystemSlot slot = system->Slot();
  if (slot != SystemSlot::Other) {
    EngineSystem*& place = bySlot_[static_cast<size_t>(slot)];
    SNIPER_ASSERT(place == nullptr, std::string("a second ") + system->SystemName() + " system on one engine");
    place = system.get();
  }
  // After every system of its slot or an earlier one.
  size_t at = 0;
  while (at < systems_.size() && systems_[at]->Slot() <= slot) ++at;
  // Added by a hook before the system whose hook runs: that one is not
  // called twice (the new one joins at the next hook).
  for (size_t& walk : walks_)
    if (at <= walk) ++walk;
  systems_.insert(systems_.begin() + static_cast<std::ptrdiff_t>(at), std::move(system));
}

Engine& Engine::Get() {
  SNIPER_ASSERT(current_ != nullptr, "no engine: create a sniper::Engine first");
  return *current_;
}


void Engine::RegisterObject(GameObject* go) {
  SNIPER_ASSERT(objects_.size() < (1u << 24), "more objects than the registry index holds");
  go->registryIndex_ = static_cast<uint32_t>(objects_.size());
  objects_.push_back(go);
}

void Engine::UnregisterObject(GameObject* go) {
  size_t i = go->registryIndex_;
  if (i >= objects_.size() || objects_[i] != go) return;  // never registered
  // The last one takes its place, as the lookups by type expect.
  objects_[i] = objects_.back();
  objects_[i]->registryIndex_ = static_cast<uint32_t>(i);
  objects_.pop_back();
}

void Engine::NotifySceneUnloading(int sceneHandle) {
  EachSystem([&](EngineSystem& s) { s.OnSceneUnloading(sceneHandle); });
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
  EachSystem([](EngineSystem& s) { s.PollInput(); });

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
    EachSystem([fdt](EngineSystem& s) { s.FixedStep(fdt); });
    EachSystem([](EngineSystem& s) { s.AfterFixedStep(); });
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
  EachSystem([](EngineSystem& s) { s.Draw(); });

  // 10. destruction
  scheduler_.RunDestruction(true);

  // 11. scene loads
  scenes_->ProcessPending();

  // 12. end of frame
  EachSystem([](EngineSystem& s) { s.EndFrame(); });
  inFrame_ = false;
}

namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void Engine::RequestStop() noexcept { g_stop.store(true, std::memory_order_relaxed); }
bool Engine::stopRequested() noexcept { return g_stop.load(std::memory_order_relaxed); }

void Engine::RunFrames(int n, double frameSeconds) {
  for (int i = 0; i < n && !stopRequested(); ++i) Frame(frameSeconds);
}

void Engine::RunFor(double seconds, double frameSeconds) {
  double end = time_.scaledTime + seconds - 1e-9;
  // Time scale 0 would never get there: fall back to real time then.
  double realEnd = time_.realTime + seconds - 1e-9;
  while (time_.scaledTime < end && !stopRequested()) {
    if (time_.timeScale <= 0.0f && time_.realTime >= realEnd) break;
    Frame(frameSeconds);
  }
}

}  // namespace sniper
