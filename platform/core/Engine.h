#pragma once
// The engine: owns the objects, the scheduler, time and scenes, and runs one
// frame at a time in this order:
//
//   1. time advances (scaled by the time scale, clamped to maximumDeltaTime)
//   2. systems: PollInput                       (input back-ends, UI events, then what
//                                                worker threads reported: see Workers and
//                                                Dispatcher below)
//   3. Start of components that became active
//   4. fixed steps, as many as scaled time asks for; each runs
//        FixedUpdate of components -> systems FixedStep (physics step)
//        -> systems AfterFixedStep (contact events) -> routines waiting on a fixed step
//   5. Start of components activated during the fixed steps
//   6. Update
//   7. delayed calls that are due, then routines whose wait is over
//   8. LateUpdate
//   9. systems: Draw                            (render, audio mixing)
//  10. deferred destruction
//  11. a pending scene load is carried out
//  12. systems: EndFrame
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace sniper {

class GameObject;
class SceneManager;

// Where each engine service ticks among the others, in every hook, whenever
// it is added (a service made on first use joins at its place, not at the end):
//   Client   the window back-end: pumps the platform's events before anyone
//            reads them, and draws the frame before the UI lays out the next
//   Render   the scene's cameras, lights and renderers (no hooks of its own
//            but the scene unloading)
//   Input    turns the events into buttons and axes
//   UI       pointer events from those, then layout
//   Workers  services with a worker thread (the ad network): told the time,
//            their callbacks for it delivered
//   Dispatcher  the main-thread dispatcher runs what other threads posted,
//            after this frame's input and before any game tick, so a report
//            acts on the main thread in the frame it arrived
//   Physics  the fixed step and its contact events
//   Ballistics, Audio (mixing while drawing), Overlay (the debug panels, last)
//   Other    systems of tools and tests, in the order added
enum class SystemSlot : uint8_t { Client, Render, Input, UI, Workers, Dispatcher, Physics, Ballistics, Audio, Overlay, Other };
inline constexpr size_t kSystemSlots = static_cast<size_t>(SystemSlot::Other);

// Hooks for engine services (physics, input, audio, render back-ends).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual const char* SystemName() const = 0;
  // The engine's own services name their place (see SystemSlot) with a
  // static constexpr kSlot and return it here.
  virtual SystemSlot Slot() const { return SystemSlot::Other; }
  virtual void PollInput() {}
  virtual void FixedStep(float dt) {}
  virtual void AfterFixedStep() {}
  virtual void Draw() {}
  virtual void EndFrame() {}
  virtual void OnSceneUnloading(int sceneHandle) {}
};

struct EngineConfig {
  std::string assetsDir = "assets";
  uint64_t seed = 12345;
  bool quietLog = false;
};

class Engine {
 public:
  explicit Engine(const EngineConfig& config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* Current() { return current_; }

  // One whole frame; realDelta is the wall-clock (or virtual) frame length.
  void Frame(double realDelta);
  // Headless convenience: n frames of a fixed length.
  void RunFrames(int n, double frameSeconds = 1.0 / 60.0);
  // Runs frames until scaled time has advanced by `seconds`.
  void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);
  // Safe in a signal handler (SIGTERM, SIGINT): RunFrames and RunFor return
  // at the next frame, so a headless run can save and end in order.
  static void RequestStop() noexcept;
  static bool stopRequested() noexcept;

  Scheduler& scheduler() { return scheduler_; }
  TimeState& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  const EngineConfig& config() const { return config_; }
  const std::string& assetsDir() const { return config_.assetsDir; }

  // Systems are owned by the engine and called in the order of their slots
  // (see SystemSlot); those of one slot in the order added.
  template <typename S, typename... Args>
  S* AddSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S* raw = s.get();
    Insert(std::move(s));
    return raw;
  }
  // The system of type S (or derived), or null. An engine service is found
  // at its slot; any other system by a walk of the list.
  template <typename S>
  S* GetSystem() const {
    if constexpr (requires { S::kSlot; }) {
      return static_cast<S*>(bySlot_[static_cast<size_t>(S::kSlot)]);
    } else {
      for (auto& s : systems_)
        if (S* found = dynamic_cast<S*>(s.get())) return found;
      return nullptr;
    }
  }
  void NotifySceneUnloading(int sceneHandle);

  // Object registry.
  std::vector<GameObject*>& objects() { return objects_; }
  std::vector<GameObject*>& roots() { return roots_; }
  void RegisterObject(GameObject* go);
  void UnregisterObject(GameObject* go);

  int64_t frameIndex() const { return time_.frameCount; }
  bool inFrame() const { return inFrame_; }

 private:
  EngineConfig config_;
  TimeState time_;
  Scheduler scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  void Insert(std::unique_ptr<EngineSystem> system);
  // Calls the hook on every system in order; a hook may add a system, or
  // start another walk (a scene unloading during a click).
  template <typename F>
  void EachSystem(F&& hook) {
    walks_.push_back(0);
    const size_t depth = walks_.size() - 1;
    for (; walks_[depth] < systems_.size(); ++walks_[depth]) hook(*systems_[walks_[depth]]);
    walks_.pop_back();
  }
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // in slot order
  std::array<EngineSystem*, kSystemSlots> bySlot_{};
  std::vector<size_t> walks_;  // per walk under way, the system whose hook runs
  std::vector<GameObject*> objects_;
  std::vector<GameObject*> roots_;
  bool inFrame_ = false;
  int logSink_ = 0;
  static inline Engine* current_ = nullptr;
};

}  // namespace sniper
