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
  // Scheduler bookkeeping: start order, slot, and which queue entry is current.
  uint64_t seq = 0;
  uint32_t slot = 0;
  uint32_t placement = 0;
  uint64_t visitedPass = 0;
  bool dropQueued = false;
};

struct InvokeRecord {
  Behaviour* owner;
  const std::string* method;  // interned
  const MethodInfo* info;
  void* self;  // the owner as its registered type
  double due;
  float repeatRate;  // <= 0: once
  bool cancelled = false;
  uint64_t seq = 0;  // order of the Invoke calls: calls due together run in it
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
  // A routine waits in one place: a queue ordered by the time, real time or
  // frame it waits for, the list of fixed-step waiters, or the list looked at
  // every pass (the next frame, or a condition to test). A pass reads only
  // the heads of the queues, so routines not due cost nothing.
  struct Waiting {
    double key;     // when it is due, in the queue's clock
    uint64_t seq;   // the record's start order
    uint32_t slot;
    uint32_t placement;  // stale when the record has waited again since
  };
  void Resume(RoutineRecord* r);
  void Finish(RoutineRecord* r);
  void Place(RoutineRecord* r);
  RoutineRecord* Live(const Waiting& w) const;
  bool DueNow(RoutineRecord* r, bool fixedStepOnly);
  void ResumeBatch(std::vector<Waiting>& batch, bool fixedStepOnly);
  void DropFinishedRoutines();
  // Delayed calls wait in a queue ordered by their due time.
  struct DueCall {
    double due;
    uint64_t seq;
    uint32_t slot;
  };
  void FreeInvoke(uint32_t slot);
  void Compact(std::vector<Behaviour*>& list, uint32_t wantBit, uint32_t inBit);
  void DestroyNow(Behaviour* b, bool runHooks);
  void DestroyObjectNow(GameObject* go);

  std::vector<Behaviour*> update_, late_, fixed_, starts_;
  std::vector<std::unique_ptr<RoutineRecord>> routines_;  // by slot; null: free
  std::vector<uint32_t> freeRoutineSlots_;
  std::vector<RoutineRecord*> finishedRoutines_;  // done or stopped, freed between passes
  std::vector<Waiting> scaledQueue_, realQueue_, frameQueue_;  // heaps
  std::vector<Waiting> polled_, fixedWaiters_;
  std::vector<Waiting> batch_;
  uint64_t nextRoutineSeq_ = 1;
  uint64_t passCount_ = 0;
  std::vector<InvokeRecord> invokes_;  // by slot; owner null: free
  std::vector<uint32_t> freeInvokeSlots_;
  std::vector<DueCall> invokeQueue_;  // heap
  std::vector<DueCall> dueCalls_;
  uint64_t nextInvokeSeq_ = 1;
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
};

}  // namespace sniper
