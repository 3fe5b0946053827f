#pragma once
// The engine: owns the objects, the scheduler, time and scenes, and runs one
// frame at a time in this order:
//
//   1. time advances (scaled by the time scale, clamped to maximumDeltaTime)
//   2. systems: PollInput                       (input back-ends, UI events)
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
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace sniper {

class GameObject;
class SceneManager;

// Hooks for engine services (physics, input, audio, render back-ends).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual const char* SystemName() const = 0;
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

  Scheduler& scheduler() { return scheduler_; }
  TimeState& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  const EngineConfig& config() const { return config_; }
  const std::string& assetsDir() const { return config_.assetsDir; }

  // Systems are owned by the engine and called in the order added.
  template <typename S, typename... Args>
  S* AddSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S* raw = s.get();
    systems_.push_back(std::move(s));
    systemsSerial_ = NextSystemsSerial();
    return raw;
  }
  // The first system of type S (or derived), or null. Systems are asked for
  // many times a frame, so the answer is kept per type until the list of
  // systems changes (or another engine is asked).
  template <typename S>
  S* GetSystem() const {
    struct Cached {
      uint64_t serial = 0;
      S* system = nullptr;
    };
    static thread_local Cached cached;
    if (cached.serial == systemsSerial_) return cached.system;
    S* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    cached = {systemsSerial_, found};
    return found;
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
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // Unique to this engine's current list of systems, across all engines.
  uint64_t systemsSerial_ = NextSystemsSerial();
  static uint64_t NextSystemsSerial();
  std::vector<GameObject*> objects_;
  std::vector<GameObject*> roots_;
  bool inFrame_ = false;
  int logSink_ = 0;
  static inline Engine* current_ = nullptr;
};

}  // namespace sniper
