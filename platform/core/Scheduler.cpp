/*
 * Decides when behaviours run and when they die: it holds the tick lists, pending starts,
 * coroutine routines, delayed calls and destruction queues. The flags on each behaviour are the
 * shared state, so lists may hold stale entries that the passes skip by testing flags. Routines
 * and delayed calls live in reusable slots, and queue entries carry a sequence number that shows
 * whether a slot still holds the same record. Destruction first marks and queues, then
 * RunDestruction runs the hooks, and only its end-of-frame form compacts the lists and frees
 * memory, so pointers held during a frame stay valid.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// A null behaviour, or one without an object, is shown as \"?\", so a failure can still be
// reported late in teardown.
void Scheduler::ReportFailure(Behaviour* b, const char* hook, const char* what) {
  std::string who = b ? b->TypeName() : std::string("?");
  std::string obj = (b && b->gameObject()) ? b->gameObject()->name() : std::string("?");
  Log::Error("Exception in " + who + "." + hook + " on '" + obj + "': " + what);
}

// ---- tick lists ----------------------------------------------------------

void Scheduler::OnBecameActive(Behaviour* b) {
  // The kIn bits prevent double entries: a behaviour switched off and on again before the next
  // Compact is still listed, keeps its old place and ticks once per pass.
  uint32_t& f = b->flags_;
  if ((f & Behaviour::kWantsUpdate) && !(f & Behaviour::kInUpdate)) {
    f |= Behaviour::kInUpdate;
    update_.push_back(b);
  }
  if ((f & Behaviour::kWantsLate) && !(f & Behaviour::kInLate)) {
    f |= Behaviour::kInLate;
    late_.push_back(b);
  }
  if ((f & Behaviour::kWantsFixed) && !(f & Behaviour::kInFixed)) {
    f |= Behaviour::kInFixed;
    fixed_.push_back(b);
  }
}

// The entry stays where it is, because a pass may be walking the list; the flag test skips it
// until RunDestruction compacts.
void Scheduler::OnBecameInactive(Behaviour*) { listsDirty_ = true; }

void Scheduler::QueueStart(Behaviour* b) {
  if (b->flags_ & (Behaviour::kStarted | Behaviour::kStartQueued)) return;
  b->flags_ |= Behaviour::kStartQueued;
  starts_.push_back(b);
}

void Scheduler::RunPendingStarts() {
  if (starts_.empty()) return;
  std::vector<Behaviour*> batch;
  // Starts queued by a Start go into the emptied list and wait for the next call.
  batch.swap(starts_);
  for (Behaviour* b : batch) {
    // Cleared even when Start is skipped, so that a behaviour inactive now can be queued again
    // when it comes back.
    b->flags_ &= ~Behaviour::kStartQueued;
    if ((b->flags_ & (Behaviour::kActive | Behaviour::kStarted | Behaviour::kDestroyed)) != Behaviour::kActive) continue;
    // Set before the call, so that QueueStart from within Start does not queue a second one.
    b->flags_ |= Behaviour::kStarted;
    Guard(b, "Start", [b] { b->Start(); });
  }
}

namespace {
// One comparison checks four bits: active and started must be set, destroyed and marked for
// destruction must be clear. A behaviour whose Start has not run yet fails it too.
constexpr uint32_t kTickMask =
    Behaviour::kActive | Behaviour::kStarted | Behaviour::kDestroyed | Behaviour::kOnDisableDue;
constexpr uint32_t kTickReady = Behaviour::kActive | Behaviour::kStarted;
}  // namespace

void Scheduler::RunFixedUpdate() {
  Behaviour* const* data = fixed_.data();
  size_t n = fixed_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = data[i];
    if ((b->flags_ & kTickMask) != kTickReady) [[unlikely]]
      continue;
    Guard(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    // A tick may append to the list and move its storage, so both pointer and size are read again,
    // as in RunUpdate.
    data = fixed_.data();
    n = fixed_.size();
  }
}

void Scheduler::RunUpdate() {
  // The list may grow under a tick (a component enabled again joins it and
  // ticks in this pass), so its end is read again after every call; the
  // element pointer is read once per element.
  Behaviour* const* data = update_.data();
  size_t n = update_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = data[i];
    if ((b->flags_ & kTickMask) != kTickReady) [[unlikely]]
      continue;
    Guard(b, "Update", [b] { b->Update(); });
    data = update_.data();
    n = update_.size();
  }
}

void Scheduler::RunLateUpdate() {
  Behaviour* const* data = late_.data();
  size_t n = late_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = data[i];
    if ((b->flags_ & kTickMask) != kTickReady) [[unlikely]]
      continue;
    Guard(b, "LateUpdate", [b] { b->LateUpdate(); });
    data = late_.data();
    n = late_.size();
  }
}

void Scheduler::Compact(std::vector<Behaviour*>& list, uint32_t, uint32_t inBit) {
  // The relative order of the remaining behaviours, and so their tick order, is kept.
  auto keep = std::remove_if(list.begin(), list.end(), [inBit](Behaviour* b) {
    bool drop = (b->flags_ & Behaviour::kDestroyed) || !(b->flags_ & Behaviour::kActive);
    // Without this, OnBecameActive would take the behaviour for still listed, and it would not
    // tick after being enabled again.
    if (drop) b->flags_ &= ~inBit;
    return drop;
  });
  list.erase(keep, list.end());
}

// ---- routines ------------------------------------------------------------

namespace {
// Min-heaps: earliest key first, and of equal keys the earliest started.
template <typename E>
bool Later(const E& a, const E& b) {
  // The standard heap functions keep the largest element in front, so the comparison is reversed
  // to bring up the smallest. Waiting entries compare by key, DueCall entries by due.
  if constexpr (requires { a.key; }) {
    return a.key != b.key ? a.key > b.key : a.seq > b.seq;
  } else {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
}
template <typename E>
void HeapPush(std::vector<E>& heap, const E& e) {
  heap.push_back(e);
  std::push_heap(heap.begin(), heap.end(), Later<E>);
}
template <typename E>
E HeapPop(std::vector<E>& heap) {
  std::pop_heap(heap.begin(), heap.end(), Later<E>);
  E e = heap.back();
  heap.pop_back();
  return e;
}
bool BySeq(const auto& a, const auto& b) { return a.seq < b.seq; }
}  // namespace

// Returns null for an invalid routine. The returned record may already be finished, if the routine
// ended without waiting; it stays allocated until the finished records are dropped.
RoutineRecord* Scheduler::StartRoutine(Behaviour* owner, const std::string& name, Routine routine) {
  if (!routine.valid()) return nullptr;
  auto rec = std::make_unique<RoutineRecord>();
  RoutineRecord* r = rec.get();
  r->owner = owner;
  r->name = InternString(name);
  r->root = std::move(routine);
  r->root.handle().promise().record = r;
  r->current = r->root.handle();
  r->seq = nextRoutineSeq_++;
  if (!freeRoutineSlots_.empty()) {
    // A reused slot may still be named by old queue entries; the new seq makes Live reject them.
    r->slot = freeRoutineSlots_.back();
    freeRoutineSlots_.pop_back();
    routines_[r->slot] = std::move(rec);
  } else {
    r->slot = static_cast<uint32_t>(routines_.size());
    routines_.push_back(std::move(rec));
  }
  Resume(r);  // runs at once up to its first wait
  return r;
}

void Scheduler::Resume(RoutineRecord* r) {
  // While this is set, StopRoutines leaves the coroutine frame alone and DropFinishedRoutines
  // keeps the record, since both are in use by the call below.
  r->resuming = true;
  // A routine that suspends without choosing a wait stays at None, which DueNow treats like
  // waiting for the next frame.
  r->wait = WaitKind::None;
  r->current.resume();
  r->resuming = false;
  if (r->error) {
    try {
      std::rethrow_exception(r->error);
    } catch (const std::exception& e) {
      ReportFailure(r->owner, r->name->c_str(), e.what());
    } catch (...) {
      ReportFailure(r->owner, r->name->c_str(), "unknown exception");
    }
    r->state = RoutineRecord::State::Done;
  } else if (r->root.handle().done()) {
    r->state = RoutineRecord::State::Done;
  }
  if (r->state != RoutineRecord::State::Running) {
    // Also reached when the routine stopped itself: StopRoutines has then queued the record
    // already, and Finish ignores the repeat.
    Finish(r);
    r->root = Routine();  // frees the frames
    r->predicate = nullptr;
    return;
  }
  Place(r);
}

void Scheduler::Place(RoutineRecord* r) {
  // A wait that never ends (NaN) sorts last rather than breaking the heap.
  Waiting w{std::isnan(r->until) ? HUGE_VAL : r->until, r->seq, r->slot, ++r->placement};
  switch (r->wait) {
    case WaitKind::ScaledTime: HeapPush(scaledQueue_, w); break;
    case WaitKind::RealTime: HeapPush(realQueue_, w); break;
    case WaitKind::Frames: HeapPush(frameQueue_, w); break;
    case WaitKind::FixedStep: fixedWaiters_.push_back(w); break;
    case WaitKind::None:
    case WaitKind::NextFrame:
    case WaitKind::Until: polled_.push_back(w); break;
  }
}

// Turns a queue entry back into its record, or null if the slot was reused, the record was placed
// again since, or the routine is stopped or already resuming. Stale entries can thus stay queued
// until they come up.
RoutineRecord* Scheduler::Live(const Waiting& w) const {
  if (w.slot >= routines_.size()) return nullptr;
  RoutineRecord* r = routines_[w.slot].get();
  if (!r || r->seq != w.seq || r->placement != w.placement) return nullptr;
  if (r->state != RoutineRecord::State::Running || r->resuming) return nullptr;
  return r;
}

bool Scheduler::DueNow(RoutineRecord* r, bool fixedStepOnly) {
  TimeState& t = Engine::Get().time();
  if (fixedStepOnly) return r->wait == WaitKind::FixedStep;
  switch (r->wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return t.frameCount > r->frame;
    case WaitKind::ScaledTime: return t.frameCount > r->frame && t.scaledTime >= r->until;
    case WaitKind::RealTime: return t.frameCount > r->frame && t.realTime >= r->until;
    // Here until holds a frame number rather than a time.
    case WaitKind::Frames: return static_cast<double>(t.frameCount) >= r->until;
    case WaitKind::FixedStep: return false;
    case WaitKind::Until: {
      bool v = false;
      try {
        v = r->predicate && r->predicate();
      } catch (const std::exception& e) {
        ReportFailure(r->owner, r->name->c_str(), e.what());
        r->state = RoutineRecord::State::Stopped;
        Finish(r);
        r->root = Routine();
        return false;
      }
      // The same code serves waiting for a condition to become true or to become false, depending
      // on untilValue.
      return v == r->untilValue;
    }
  }
  return false;
}

// Resumes, in start order, the records of the batch that are due; the others
// wait again where they were.
void Scheduler::ResumeBatch(std::vector<Waiting>& batch, bool fixedStepOnly) {
  std::sort(batch.begin(), batch.end(), BySeq<Waiting, Waiting>);
  for (const Waiting& w : batch) {
    // Looked up for each entry in turn, because a routine resumed earlier in the batch may have
    // stopped this one.
    RoutineRecord* r = Live(w);
    if (!r) continue;
    r->visitedPass = passCount_;
    if (DueNow(r, fixedStepOnly)) {
      Resume(r);
    } else if (r->state == RoutineRecord::State::Running) {
      Place(r);
    }
  }
}

// Runs one pass over the waiting routines. A resumed routine can start others or trigger a nested
// pass, so the lists are swapped out before anything is resumed.
void Scheduler::RunRoutines(bool fixedStepOnly) {
  TimeState& t = Engine::Get().time();
  bool outer = !inRoutinePass_;
  inRoutinePass_ = true;
  ++passCount_;
  // Routines started from here on get at least this number: if it is 8, those with seq 8 and up
  // are new to this pass.
  const uint64_t firstNew = nextRoutineSeq_;
  // Records to look at: every fixed-step waiter, or the polled ones and the
  // heads of the queues whose time has come.
  std::vector<Waiting> batch;
  batch.swap(batch_);  // a nested pass gets its own
  batch.clear();
  if (fixedStepOnly) {
    batch.swap(fixedWaiters_);
  } else {
    batch.swap(polled_);
    while (!scaledQueue_.empty() && scaledQueue_.front().key <= t.scaledTime) batch.push_back(HeapPop(scaledQueue_));
    while (!realQueue_.empty() && realQueue_.front().key <= t.realTime) batch.push_back(HeapPop(realQueue_));
    while (!frameQueue_.empty() && frameQueue_.front().key <= static_cast<double>(t.frameCount))
      batch.push_back(HeapPop(frameQueue_));
  }
  ResumeBatch(batch, fixedStepOnly);
  // Routines started during the pass are looked at in it too, after the
  // others, as a walk of every record in start order would; only those
  // waiting on a condition (or, in a fixed pass, on the fixed step) can be
  // due before the next frame.
  const WaitKind sameFrame = fixedStepOnly ? WaitKind::FixedStep : WaitKind::Until;
  std::vector<Waiting>& list = fixedStepOnly ? fixedWaiters_ : polled_;
  for (;;) {
    batch.clear();
    for (size_t i = 0; i < list.size();) {
      RoutineRecord* r = Live(list[i]);
      // The visitedPass test gives each new routine one look per pass. Without it, one whose
      // condition stays false would be picked up again forever.
      if (r && r->seq >= firstNew && r->visitedPass != passCount_ && r->wait == sameFrame) {
        batch.push_back(list[i]);
        // Filling the gap with the last entry disturbs the order, which does not matter as
        // ResumeBatch sorts by seq.
        list[i] = list.back();
        list.pop_back();
      } else {
        ++i;
      }
    }
    if (batch.empty()) break;
    ResumeBatch(batch, fixedStepOnly);
  }
  batch.swap(batch_);
  // Left to the outermost pass, because an outer one may still hold a record pointer, for example
  // while its predicate runs.
  if (outer && !finishedRoutines_.empty()) DropFinishedRoutines();
  if (outer) inRoutinePass_ = false;
}

// Only queues the record, once; freeing it here would pull it from under callers that still use
// it.
void Scheduler::Finish(RoutineRecord* r) {
  if (r->dropQueued) return;
  r->dropQueued = true;
  finishedRoutines_.push_back(r);
}

void Scheduler::DropFinishedRoutines() {
  // Between passes; one still resuming (stopped from its own first run) waits.
  size_t kept = 0;
  // Records still resuming are moved to the front of the same vector, and resize cuts off the
  // rest.
  for (RoutineRecord* r : finishedRoutines_) {
    if (r->resuming) {
      finishedRoutines_[kept++] = r;
      continue;
    }
    uint32_t slot = r->slot;
    routines_[slot].reset();
    freeRoutineSlots_.push_back(slot);
  }
  finishedRoutines_.resize(kept);
}

// A null name stops all routines of the owner.
void Scheduler::StopRoutines(Behaviour* owner, const std::string* name) {
  for (auto& rp : routines_) {
    RoutineRecord* r = rp.get();
    if (!r || r->owner != owner || r->state != RoutineRecord::State::Running) continue;
    // Compares pointers, not text, so the name passed in must come from InternString.
    if (name && r->name != name) continue;
    r->state = RoutineRecord::State::Stopped;
    Finish(r);
    // A routine that stops itself is freed when its resume returns.
    if (!r->resuming) {
      r->root = Routine();
      r->predicate = nullptr;
    }
  }
}

bool Scheduler::IsRunning(const Behaviour* owner, const std::string* name) const {
  for (auto& r : routines_)
    if (r && r->owner == owner && r->state == RoutineRecord::State::Running && (!name || r->name == name)) return true;
  return false;
}

size_t Scheduler::RoutineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (r && r->state == RoutineRecord::State::Running) ++n;
  return n;
}

// ---- delayed calls -------------------------------------------------------

void Scheduler::AddInvoke(Behaviour* owner, const std::string& method, float delay, float repeat) {
  // The method is found through the type's reflection data, so an unknown name is logged and
  // nothing is scheduled.
  const TypeInfo* info = owner->typeInfo();
  const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("Trying to Invoke method: " + owner->TypeName() + "." + method + " couldn't be called.");
    return;
  }
  void* self = info->self ? info->self(owner) : owner;
  // Due times are in scaled time: asked for at 10 with a delay of 2, the call is due at 12. A
  // repeat of 0 or less makes it run once.
  InvokeRecord rec{owner, InternString(method), m, self, Engine::Get().time().scaledTime + delay, repeat};
  rec.seq = nextInvokeSeq_++;
  uint32_t slot;
  if (!freeInvokeSlots_.empty()) {
    slot = freeInvokeSlots_.back();
    freeInvokeSlots_.pop_back();
    invokes_[slot] = rec;
  } else {
    slot = static_cast<uint32_t>(invokes_.size());
    invokes_.push_back(rec);
  }
  HeapPush(invokeQueue_, DueCall{rec.due, rec.seq, slot});
}

// The queue entry stays behind; RunDelayedCalls drops it when the owner is null or, after reuse of
// the slot, the seq differs.
void Scheduler::FreeInvoke(uint32_t slot) {
  invokes_[slot].owner = nullptr;
  invokes_[slot].cancelled = true;
  freeInvokeSlots_.push_back(slot);
}

void Scheduler::RunDelayedCalls() {
  if (invokeQueue_.empty()) return;
  double now = Engine::Get().time().scaledTime;
  // Calls added by a call wait for the next pass: only these are run.
  std::vector<DueCall> due;
  due.swap(dueCalls_);
  due.clear();
  while (!invokeQueue_.empty() && invokeQueue_.front().due <= now) due.push_back(HeapPop(invokeQueue_));
  std::sort(due.begin(), due.end(), BySeq<DueCall, DueCall>);  // in the order they were asked for
  for (const DueCall& d : due) {
    InvokeRecord& rec = invokes_[d.slot];
    if (!rec.owner || rec.seq != d.seq || rec.cancelled) continue;  // cancelled, maybe by an earlier call
    // Copied out because the call may add invokes, which can move the vector and leave rec
    // dangling.
    Behaviour* b = rec.owner;
    const MethodInfo* m = rec.info;
    void* self = rec.self;
    if (rec.repeatRate > 0) {
      // Rescheduled before the call, so that the method can cancel its own repeat. It runs at most
      // once per pass: due at 1.0 with a rate of 0.5, a pass at 2.2 runs it once and leaves it due
      // at 1.5, and later passes catch up.
      rec.due += rec.repeatRate;
      HeapPush(invokeQueue_, DueCall{rec.due, rec.seq, d.slot});
    } else {
      // Freed before the call, so IsInvoking no longer counts it while the method runs.
      FreeInvoke(d.slot);
    }
    if (b->flags_ & Behaviour::kDestroyed) continue;
    Guard(b, m->name.c_str(), [m, self] { m->call(self, nullptr); });
  }
  due.swap(dueCalls_);
}

// A null method cancels every call of the owner; otherwise the pointer must be interned, as for
// StopRoutines.
void Scheduler::CancelInvokes(Behaviour* owner, const std::string* method) {
  for (uint32_t i = 0; i < invokes_.size(); ++i) {
    InvokeRecord& r = invokes_[i];
    if (r.owner == owner && !r.cancelled && (!method || r.method == method)) FreeInvoke(i);
  }
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string* method) const {
  for (auto& r : invokes_)
    if (!r.cancelled && r.owner == owner && (!method || r.method == method)) return true;
  return false;
}

// ---- destruction ---------------------------------------------------------

void Scheduler::DestroyLater(Object* obj, float delay) {
  if (delay > 0.0f) {
    // Stores the id instead of a pointer, as the object may be gone by then; RunDestruction looks
    // it up and skips it if nothing is found.
    timedDestroys_.push_back({obj->id(), Engine::Get().time().scaledTime + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    QueueDestroy(go);
  } else if (auto* b = dynamic_cast<Behaviour*>(obj)) {
    QueueDestroy(b);
  }
}

void Scheduler::QueueDestroy(GameObject* go) {
  if (go->flags_ & (GameObject::kPendingDestroy | GameObject::kDestroyed)) return;
  // Mark the subtree: nothing in it ticks again, lookups skip it.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->flags_ |= GameObject::kPendingDestroy;
    for (Behaviour* c = g->components_; c; c = c->next_) c->flags_ |= Behaviour::kOnDisableDue;
    for (Transform* t = g->transform()->firstChild(); t; t = t->nextSibling()) stack.push_back(t->gameObject());
  }
  // Only the top of the subtree is queued; DestroyObjectNow takes the children along.
  destroyObjects_.push_back(go);
}

void Scheduler::QueueDestroy(Behaviour* b) {
  // Also true for a component whose object is already queued, so it is left to be destroyed
  // together with that object.
  if (b->flags_ & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) return;
  b->flags_ |= Behaviour::kOnDisableDue;
  destroyComponents_.push_back(b);
}

// Ends a component's life without freeing it. Routines and delayed calls go first, then OnDisable
// if it was active, then OnDestroy if it had awoken; a second call does nothing.
void Scheduler::DestroyNow(Behaviour* b, bool runHooks) {
  if (b->flags_ & Behaviour::kDestroyed) return;
  StopRoutines(b, nullptr);
  CancelInvokes(b, nullptr);
  if (runHooks && (b->flags_ & Behaviour::kActive)) {
    b->flags_ &= ~Behaviour::kActive;
    Guard(b, "OnDisable", [b] { b->OnDisable(); });
  }
  b->flags_ &= ~Behaviour::kActive;
  // Set before OnDestroy, so a destroy request made from inside the hook is ignored.
  b->flags_ |= Behaviour::kDestroyed;
  if (runHooks && (b->flags_ & Behaviour::kAwoken)) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
  ComponentIndex::Remove(b);  // after its own OnDestroy, which may still look itself up
  ObjectTable::Release(b->id());
  listsDirty_ = true;
}

void Scheduler::DestroyObjectNow(GameObject* go) {
  // An object can be reached twice, queued by itself and again through its parent; the second
  // visit ends here.
  if (go->flags_ & GameObject::kDestroyed) return;
  // Children first, so that a parent's OnDestroy still sees a consistent tree.
  while (Transform* c = go->transform()->firstChild()) {
    // The call detaches the child from this object, so firstChild moves on and the loop ends.
    DestroyObjectNow(c->gameObject());
  }
  for (Behaviour* c = go->components_; c; c = c->next_) DestroyNow(c, true);
  go->flags_ |= GameObject::kDestroyed;
  go->flags_ &= ~GameObject::kActiveInHierarchy;
  Engine& e = Engine::Get();
  bool wasRoot = go->transform()->parent() == nullptr;
  if (!wasRoot) {
    go->transform()->SetParent(nullptr, false);
  }
  // Searched after the detach, so that an entry made by becoming parentless is removed too.
  auto& roots = e.roots();
  auto it = std::find(roots.begin(), roots.end(), go);
  if (it != roots.end()) roots.erase(it);
  e.UnregisterObject(go);
  ObjectTable::Release(go->id());
  zombieObjects_.push_back(go);
}

// Works in three steps: timed destroys that have come due are queued, the queues are emptied with
// their hooks, and with freeMemory set the lists are compacted and the dead deleted.
void Scheduler::RunDestruction(bool freeMemory) {
  if (!timedDestroys_.empty()) {
    double now = Engine::Get().time().scaledTime;
    for (size_t i = 0; i < timedDestroys_.size();) {
      if (timedDestroys_[i].due <= now) {
        Object* o = ObjectTable::Lookup(timedDestroys_[i].id);
        // The next entry moves into position i, so the index does not advance here.
        timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        if (o) DestroyLater(o, 0.0f);
      } else {
        ++i;
      }
    }
  }
  // OnDestroy may destroy more: loop until quiet.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Behaviour*> comps;
    // Components go before objects: one queued on its own is unlinked first, so its object's
    // destruction does not meet it again.
    comps.swap(destroyComponents_);
    for (Behaviour* b : comps) {
      if (b->flags_ & Behaviour::kDestroyed) continue;
      DestroyNow(b, true);
      GameObject* go = b->gameObject_;
      // Walks the links rather than the nodes, so that removing the head of the list needs no
      // special case.
      Behaviour** link = &go->components_;
      while (*link && *link != b) link = &(*link)->next_;
      if (*link == b) *link = b->next_;
      b->next_ = nullptr;
      zombies_.push_back(b);
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyObjects_);
    for (GameObject* go : objs) DestroyObjectNow(go);
  }
  if (!freeMemory) return;  // mid-frame: lists and memory wait for the end of the frame
  if (listsDirty_) {
    // The dead must leave these lists before the deletes below, or the next pass would read freed
    // memory.
    Compact(update_, Behaviour::kWantsUpdate, Behaviour::kInUpdate);
    Compact(late_, Behaviour::kWantsLate, Behaviour::kInLate);
    Compact(fixed_, Behaviour::kWantsFixed, Behaviour::kInFixed);
    starts_.erase(std::remove_if(starts_.begin(), starts_.end(),
                                 [](Behaviour* b) { return (b->flags_ & Behaviour::kDestroyed) != 0; }),
                  starts_.end());
    if (!inRoutinePass_ && !finishedRoutines_.empty()) DropFinishedRoutines();
    listsDirty_ = false;
  }
  // Nothing refers to the zombies any more: free them.
  if (!inRoutinePass_) {
    // During a routine pass the running routine's owner may be among them, so deletion waits for a
    // later call outside the pass.
    for (Behaviour* b : zombies_) delete b;
    zombies_.clear();
    for (GameObject* go : zombieObjects_) delete go;
    zombieObjects_.clear();
  }
}

// Shuts everything down: the hooks run first, while the scheduler still works, and the containers
// are emptied after that.
void Scheduler::DestroyEverything() {
  Engine& e = Engine::Get();
  std::vector<GameObject*> roots = e.roots();
  for (GameObject* r : roots) QueueDestroy(r);
  // Staged or detached objects that never went live.
  for (GameObject* go : e.objects())
    if (!go->transform()->parent()) QueueDestroy(go);
  RunDestruction(true);
  // Records, free slots and queues are cleared together, because the queue entries and free lists
  // are indices into routines_ and invokes_.
  routines_.clear();
  freeRoutineSlots_.clear();
  finishedRoutines_.clear();
  scaledQueue_.clear();
  realQueue_.clear();
  frameQueue_.clear();
  polled_.clear();
  fixedWaiters_.clear();
  invokes_.clear();
  freeInvokeSlots_.clear();
  invokeQueue_.clear();
  update_.clear();
  late_.clear();
  fixed_.clear();
  starts_.clear();
  timedDestroys_.clear();
}

}  // namespace sniper
