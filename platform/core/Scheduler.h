#pragma once
// Tick lists, start queue, routines, delayed calls and deferred destruction.
// The frame order that drives them is in Engine::Frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sniper {

class Behaviour;
class GameObject;
struct MethodInfo;

struct RoutineRecord {
  enum class State : uint8_t { Running, Done, Stopped };
  Behaviour* owner = nullptr;
  const std::string* name = nullptr;  // interned
  Routine root;
  std::coroutine_handle<> current;
  std::exception_ptr error;
  std::function<bool()> predicate;
  double until = 0;
  int64_t frame = 0;
  WaitKind wait = WaitKind::None;
  bool untilValue = true;  // WaitUntil resumes when the predicate equals this
  bool resuming = false;
  State state = State::Running;
};

struct InvokeRecord {
  Behaviour* owner;
  const std::string* method;  // interned
  const MethodInfo* info;
  void* self;  // the owner as its registered type
  double due;
  float repeatRate;  // <= 0: once
  bool cancelled = false;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  // Lists.
  void OnBecameActive(Behaviour* b);    // enabled and active: join the tick lists
  void OnBecameInactive(Behaviour* b);  // stays listed, skipped, dropped at compaction
  void QueueStart(Behaviour* b);

  // Phases, in the order Engine::Frame calls them.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunDelayedCalls();
  void RunRoutines(bool fixedStepOnly = false);
  void RunLateUpdate();
  // freeMemory false (mid-frame): hooks run and handles go null; lists and
  // memory are cleaned at the end-of-frame pass.
  void RunDestruction(bool freeMemory = true);

  // Routines.
  RoutineRecord* StartRoutine(Behaviour* owner, const std::string& name, Routine routine);
  void StopRoutines(Behaviour* owner, const std::string* name);  // null: all of the owner's
  bool IsRunning(const Behaviour* owner, const std::string* name) const;
  size_t RoutineCount() const;

  // Delayed calls.
  void AddInvoke(Behaviour* owner, const std::string& method, float delay, float repeat);
  void CancelInvokes(Behaviour* owner, const std::string* method);
  bool IsInvoking(const Behaviour* owner, const std::string* method) const;

  // Destruction.
  void DestroyLater(Object* obj, float delay);
  void QueueDestroy(GameObject* go);
  void QueueDestroy(Behaviour* b);
  void DestroyEverything();  // engine shutdown: no hooks run

  // Runs one hook with the failure rule: an exception ends that hook only.
  template <typename F>
  static void Guard(Behaviour* b, const char* hook, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportFailure(b, hook, e.what());
    } catch (...) {
      ReportFailure(b, hook, "unknown exception");
    }
  }
  static void ReportFailure(Behaviour* b, const char* hook, const char* what);

  size_t updateListSize() const { return update_.size(); }

 private:
  void Resume(RoutineRecord* r);
  void DropFinishedRoutines();
  void Compact(std::vector<Behaviour*>& list, uint32_t wantBit, uint32_t inBit);
  void DestroyNow(Behaviour* b, bool runHooks);
  void DestroyObjectNow(GameObject* go);

  std::vector<Behaviour*> update_, late_, fixed_, starts_;
  std::vector<std::unique_ptr<RoutineRecord>> routines_;
  std::vector<InvokeRecord> invokes_;
  struct Timed {
    ObjectId id;
    double due;
  };
  std::vector<Timed> timedDestroys_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Behaviour*> destroyComponents_;
  std::vector<Behaviour*> zombies_;         // handles freed, memory not yet
  std::vector<GameObject*> zombieObjects_;
  bool listsDirty_ = false;
  bool inRoutinePass_ = false;
  bool routinesToDrop_ = false;  // a record has finished or stopped since the last clean-up
};

}  // namespace sniper
