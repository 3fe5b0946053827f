/*
 * Drives behaviours through their starts, ticks, routines, delayed calls and destruction. The flag
 * bits on each behaviour are the shared state: they tell whether it may tick and which lists hold
 * it, so entries that go inactive can stay listed and be skipped until RunDestruction compacts the
 * lists. Destruction goes in steps: queueing marks the object, RunDestruction runs the hooks and
 * releases the ids, and the dead wait as zombies until a call with freeMemory set, outside a
 * routine pass, deletes them. Behaviour hooks run through Guard, and ReportFailure words the log
 * line for a failure.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::ReportFailure(Behaviour* b, const char* hook, const char* what) {
  std::string who = b ? b->TypeName() : std::string("?");
  std::string obj = (b && b->gameObject()) ? b->gameObject()->name() : std::string("?");
  Log::Error("Exception in " + who + "." + hook + " on '" + obj + "': " + what);
}

// ---- tick lists ----------------------------------------------------------

void Scheduler::OnBecameActive(Behaviour* b) {
  // The kIn bits record list membership, so a behaviour switched off and on again before a
  // compaction is not listed, and ticked, twice.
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

// Leaves the entry where it is, because erasing it could shift a list that a tick loop is walking.
// The loops skip it by its flags.
void Scheduler::OnBecameInactive(Behaviour*) { listsDirty_ = true; }

// Either bit blocks queueing, so Start runs at most once however often the behaviour is enabled.
void Scheduler::QueueStart(Behaviour* b) {
  if (b->flags_ & (Behaviour::kStarted | Behaviour::kStartQueued)) return;
  b->flags_ |= Behaviour::kStartQueued;
  starts_.push_back(b);
}

void Scheduler::RunPendingStarts() {
  if (starts_.empty()) return;
  std::vector<Behaviour*> batch;
  // Starts queued by a Start hook go into the emptied list and run on the next call.
  batch.swap(starts_);
  for (Behaviour* b : batch) {
    // Cleared before the check, so a behaviour that is inactive now loses its place but can be
    // queued again later.
    b->flags_ &= ~Behaviour::kStartQueued;
    if ((b->flags_ & (Behaviour::kActive | Behaviour::kStarted | Behaviour::kDestroyed)) != Behaviour::kActive) continue;
    b->flags_ |= Behaviour::kStarted;
    Guard(b, "Start", [b] { b->Start(); });
  }
}

namespace {
// Four conditions in one comparison: a behaviour ticks if active and started are set while
// destroyed and disable-due are clear. Queueing a destroy sets kOnDisableDue, which alone makes
// the comparison fail and stops the ticks at once.
constexpr uint32_t kTickMask =
    Behaviour::kActive | Behaviour::kStarted | Behaviour::kDestroyed | Behaviour::kOnDisableDue;
constexpr uint32_t kTickReady = Behaviour::kActive | Behaviour::kStarted;
}  // namespace

void Scheduler::RunFixedUpdate() {
  // Walked by index because a hook may activate behaviours, and the push_back can reallocate the
  // list. Newcomers may be reached in the same pass but are skipped until their Start has run.
  for (size_t i = 0; i < fixed_.size(); ++i) {
    Behaviour* b = fixed_[i];
    if ((b->flags_ & kTickMask) == kTickReady) Guard(b, "FixedUpdate", [b] { b->FixedUpdate(); });
  }
}

void Scheduler::RunUpdate() {
  for (size_t i = 0; i < update_.size(); ++i) {
    Behaviour* b = update_[i];
    if ((b->flags_ & kTickMask) == kTickReady) Guard(b, "Update", [b] { b->Update(); });
  }
}

void Scheduler::RunLateUpdate() {
  for (size_t i = 0; i < late_.size(); ++i) {
    Behaviour* b = late_[i];
    if ((b->flags_ & kTickMask) == kTickReady) Guard(b, "LateUpdate", [b] { b->LateUpdate(); });
  }
}

// Clears the membership bit of whatever it drops, inactive or destroyed; otherwise OnBecameActive
// would never list a re-enabled behaviour again.
void Scheduler::Compact(std::vector<Behaviour*>& list, uint32_t, uint32_t inBit) {
  auto keep = std::remove_if(list.begin(), list.end(), [inBit](Behaviour* b) {
    bool drop = (b->flags_ & Behaviour::kDestroyed) || !(b->flags_ & Behaviour::kActive);
    if (drop) b->flags_ &= ~inBit;
    return drop;
  });
  list.erase(keep, list.end());
}

// ---- routines ------------------------------------------------------------

RoutineRecord* Scheduler::StartRoutine(Behaviour* owner, const std::string& name, Routine routine) {
  if (!routine.valid()) return nullptr;
  auto rec = std::make_unique<RoutineRecord>();
  RoutineRecord* r = rec.get();
  r->owner = owner;
  r->name = InternString(name);
  r->root = std::move(routine);
  // Set before the first resume, so the coroutine can reach its record as soon as it runs.
  r->root.handle().promise().record = r;
  r->current = r->root.handle();
  routines_.push_back(std::move(rec));
  Resume(r);  // runs at once up to its first wait
  return r;
}

void Scheduler::Resume(RoutineRecord* r) {
  // While set, StopRoutines must not destroy the frame that is executing, and a nested RunRoutines
  // skips this record.
  r->resuming = true;
  // A suspension that sets no wait leaves None, which RunRoutines treats like NextFrame.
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
    // Completion is judged by root, not by current, so the record ends when the outermost routine
    // does.
    r->state = RoutineRecord::State::Done;
  } else if (r->root.handle().done()) {
    r->state = RoutineRecord::State::Done;
  }
  // The record itself is only flagged for removal, since RunRoutines may be walking routines_ at
  // this moment.
  if (r->state != RoutineRecord::State::Running) routinesToDrop_ = true;
  if (r->state != RoutineRecord::State::Running) {
    r->root = Routine();  // frees the frames
    r->predicate = nullptr;
  }
}

// The two kinds of pass do not overlap: one resumes FixedStep waits and nothing else, the other
// skips them.
void Scheduler::RunRoutines(bool fixedStepOnly) {
  TimeState& t = Engine::Get().time();
  // Only the outermost pass may drop records; a nested one would shift the indices of the loop
  // that called it.
  bool outer = !inRoutinePass_;
  inRoutinePass_ = true;
  // Resumed routines may start others, so the size is read anew each turn. Records are held by
  // pointer, so r stays valid when the vector grows.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord* r = routines_[i].get();
    if (r->state != RoutineRecord::State::Running || r->resuming) continue;
    bool due = false;
    if (fixedStepOnly) {
      due = r->wait == WaitKind::FixedStep;
    } else {
      switch (r->wait) {
        case WaitKind::None:
        // The frame count must have passed the recorded one: with frame 10 and until 2.0, a time
        // of 2.5 is not enough in frame 10 but is in frame 11.
        case WaitKind::NextFrame: due = t.frameCount > r->frame; break;
        case WaitKind::ScaledTime: due = t.frameCount > r->frame && t.scaledTime >= r->until; break;
        case WaitKind::RealTime: due = t.frameCount > r->frame && t.realTime >= r->until; break;
        // Here until holds a frame number, not a time.
        case WaitKind::Frames: due = static_cast<double>(t.frameCount) >= r->until; break;
        case WaitKind::FixedStep: due = false; break;
        case WaitKind::Until: {
          bool v = false;
          try {
            // An empty predicate counts as false. untilValue picks the sense of the wait: true
            // resumes once the predicate holds, false once it no longer does.
            v = r->predicate && r->predicate();
          } catch (const std::exception& e) {
            ReportFailure(r->owner, r->name->c_str(), e.what());
            // A throwing predicate ends the routine, so it is not evaluated and reported again on
            // later frames.
            r->state = RoutineRecord::State::Stopped;
            routinesToDrop_ = true;
            r->root = Routine();
            continue;
          }
          due = v == r->untilValue;
          break;
        }
      }
    }
    if (due) Resume(r);
  }
  if (outer && routinesToDrop_) DropFinishedRoutines();
  if (outer) inRoutinePass_ = false;
}

void Scheduler::DropFinishedRoutines() {
  // Only between passes, so no record is resuming.
  routinesToDrop_ = false;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::unique_ptr<RoutineRecord>& r) {
                                   return r->state != RoutineRecord::State::Running && !r->resuming;
                                 }),
                  routines_.end());
}

// A null name stops all of the owner's routines. Names are compared by address, so the pointer
// must come from InternString, as the record's does.
void Scheduler::StopRoutines(Behaviour* owner, const std::string* name) {
  for (auto& rp : routines_) {
    RoutineRecord* r = rp.get();
    if (r->owner != owner || r->state != RoutineRecord::State::Running) continue;
    if (name && r->name != name) continue;
    r->state = RoutineRecord::State::Stopped;
    routinesToDrop_ = true;
    // A routine that stops itself is freed when its resume returns.
    if (!r->resuming) {
      r->root = Routine();
      r->predicate = nullptr;
    }
  }
}

bool Scheduler::IsRunning(const Behaviour* owner, const std::string* name) const {
  for (auto& r : routines_)
    if (r->owner == owner && r->state == RoutineRecord::State::Running && (!name || r->name == name)) return true;
  return false;
}

// Finished records that have not been dropped yet are left out.
size_t Scheduler::RoutineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (r->state == RoutineRecord::State::Running) ++n;
  return n;
}

// ---- delayed calls -------------------------------------------------------

void Scheduler::AddInvoke(Behaviour* owner, const std::string& method, float delay, float repeat) {
  // The method is looked up when the call is scheduled, so an unknown name is logged here and the
  // later call needs no search.
  const TypeInfo* info = owner->typeInfo();
  const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("Trying to Invoke method: " + owner->TypeName() + "." + method + " couldn't be called.");
    return;
  }
  // The method is called through a void pointer, so the address must already suit the reflected
  // type; info->self supplies it when the type has one.
  void* self = info->self ? info->self(owner) : owner;
  invokes_.push_back(InvokeRecord{owner, InternString(method), m, self, Engine::Get().time().scaledTime + delay, repeat});
}

void Scheduler::RunDelayedCalls() {
  if (invokes_.empty()) return;
  double now = Engine::Get().time().scaledTime;
  size_t n = invokes_.size();  // calls added by a call wait for the next pass
  bool anyDone = false;
  for (size_t i = 0; i < n; ++i) {
    InvokeRecord& rec = invokes_[i];
    if (rec.cancelled || rec.due > now) {
      anyDone |= rec.cancelled;
      continue;
    }
    // What the call needs is read from rec beforehand, because the method may add invokes and
    // reallocate the vector under the reference.
    Behaviour* b = rec.owner;
    const MethodInfo* m = rec.info;
    if (rec.repeatRate > 0) {
      // Counts from the due time, not from now, so the rhythm does not drift. Due at 1.0 with a
      // rate of 0.5 and now 1.7, it runs once and becomes due at 1.5, so the next pass runs it
      // again: one call per pass at most.
      rec.due += rec.repeatRate;
    } else {
      // A single call is marked before it runs, so inside the method IsInvoking no longer counts
      // it, and a new Invoke adds a fresh record.
      rec.cancelled = true;
      anyDone = true;
    }
    if (b->flags_ & Behaviour::kDestroyed) continue;
    void* self = rec.self;
    Guard(b, m->name.c_str(), [m, self] { m->call(self, nullptr); });
  }
  if (anyDone) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeRecord& r) { return r.cancelled; }),
                   invokes_.end());
  }
}

// Only marks the records; erasing them here would break the loop in RunDelayedCalls when a called
// method cancels.
void Scheduler::CancelInvokes(Behaviour* owner, const std::string* method) {
  for (auto& r : invokes_)
    if (r.owner == owner && (!method || r.method == method)) r.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string* method) const {
  for (auto& r : invokes_)
    if (!r.cancelled && r.owner == owner && (!method || r.method == method)) return true;
  return false;
}

// ---- destruction ---------------------------------------------------------

void Scheduler::DestroyLater(Object* obj, float delay) {
  if (delay > 0.0f) {
    // Keeps the id instead of the pointer, because the object may be destroyed by other means
    // before the delay is over.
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
  // A child of an object already queued carries the mark too, so it is not queued separately; it
  // goes with its parent.
  if (go->flags_ & (GameObject::kPendingDestroy | GameObject::kDestroyed)) return;
  // Mark the subtree: nothing in it ticks again, lookups skip it.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->flags_ |= GameObject::kPendingDestroy;
    // Stops the component's ticks now, although OnDisable does not run until RunDestruction.
    for (Behaviour* c = g->components_; c; c = c->next_) c->flags_ |= Behaviour::kOnDisableDue;
    for (Transform* t = g->transform()->firstChild(); t; t = t->nextSibling()) stack.push_back(t->gameObject());
  }
  destroyObjects_.push_back(go);
}

void Scheduler::QueueDestroy(Behaviour* b) {
  // Also refuses a component whose whole object is queued, since that marking set the same bit.
  if (b->flags_ & (Behaviour::kDestroyed | Behaviour::kOnDisableDue)) return;
  b->flags_ |= Behaviour::kOnDisableDue;
  destroyComponents_.push_back(b);
}

void Scheduler::DestroyNow(Behaviour* b, bool runHooks) {
  if (b->flags_ & Behaviour::kDestroyed) return;
  StopRoutines(b, nullptr);
  CancelInvokes(b, nullptr);
  if (runHooks && (b->flags_ & Behaviour::kActive)) {
    // Cleared before the hook, so OnDisable sees the behaviour as inactive and cannot be run a
    // second time from here.
    b->flags_ &= ~Behaviour::kActive;
    Guard(b, "OnDisable", [b] { b->OnDisable(); });
  }
  b->flags_ &= ~Behaviour::kActive;
  // Set before OnDestroy, so a nested DestroyNow on the same behaviour returns at once.
  b->flags_ |= Behaviour::kDestroyed;
  // A behaviour that was never awoken gets no OnDestroy.
  if (runHooks && (b->flags_ & Behaviour::kAwoken)) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
  ObjectTable::Release(b->id());
  listsDirty_ = true;
}

void Scheduler::DestroyObjectNow(GameObject* go) {
  if (go->flags_ & GameObject::kDestroyed) return;
  // Children first, so that a parent's OnDestroy still sees a consistent tree.
  while (Transform* c = go->transform()->firstChild()) {
    // The recursive call detaches the child from this object, which moves firstChild on and lets
    // the loop end.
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
  auto& roots = e.roots();
  // Searched for former children as well, since detaching may have put the object among the roots.
  auto it = std::find(roots.begin(), roots.end(), go);
  if (it != roots.end()) roots.erase(it);
  e.UnregisterObject(go);
  ObjectTable::Release(go->id());
  // Parked rather than deleted, as code further up the stack may still hold the pointer.
  zombieObjects_.push_back(go);
}

// With freeMemory false, hooks run and objects leave the tree, but list entries and memory stay,
// which is what a call in the middle of a frame needs.
void Scheduler::RunDestruction(bool freeMemory) {
  if (!timedDestroys_.empty()) {
    double now = Engine::Get().time().scaledTime;
    for (size_t i = 0; i < timedDestroys_.size();) {
      if (timedDestroys_[i].due <= now) {
        // The lookup gives null if the object has gone already. After the erase the next entry
        // sits at index i, so i is not advanced.
        Object* o = ObjectTable::Lookup(timedDestroys_[i].id);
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
    // Swapped out so that hooks can queue more without disturbing this loop; the outer while picks
    // those up.
    comps.swap(destroyComponents_);
    for (Behaviour* b : comps) {
      if (b->flags_ & Behaviour::kDestroyed) continue;
      DestroyNow(b, true);
      GameObject* go = b->gameObject_;
      // Unlinks b through a pointer to the link itself, which treats the head and a middle
      // component alike. Without this the object's list would lead to a freed component.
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
  // Must come before the deletes below: the tick and start lists hold bare pointers, and
  // compaction reads the flags of the behaviours they point to.
  if (listsDirty_) {
    Compact(update_, Behaviour::kWantsUpdate, Behaviour::kInUpdate);
    Compact(late_, Behaviour::kWantsLate, Behaviour::kInLate);
    Compact(fixed_, Behaviour::kWantsFixed, Behaviour::kInFixed);
    starts_.erase(std::remove_if(starts_.begin(), starts_.end(),
                                 [](Behaviour* b) { return (b->flags_ & Behaviour::kDestroyed) != 0; }),
                  starts_.end());
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeRecord& r) { return r.cancelled; }),
                   invokes_.end());
    if (!inRoutinePass_ && routinesToDrop_) DropFinishedRoutines();
    listsDirty_ = false;
  }
  // Nothing refers to the zombies any more: free them.
  if (!inRoutinePass_) {
    for (Behaviour* b : zombies_) delete b;
    zombies_.clear();
    for (GameObject* go : zombieObjects_) delete go;
    zombieObjects_.clear();
  }
}

void Scheduler::DestroyEverything() {
  Engine& e = Engine::Get();
  std::vector<GameObject*> roots = e.roots();
  for (GameObject* r : roots) QueueDestroy(r);
  // Staged or detached objects that never went live.
  for (GameObject* go : e.objects())
    if (!go->transform()->parent()) QueueDestroy(go);
  // Roots met by both loops above are queued once, because the first marked them kPendingDestroy.
  RunDestruction(true);
  // Cleared last, since OnDisable and OnDestroy hooks may have started routines or scheduled calls
  // while the objects were going down.
  routines_.clear();
  invokes_.clear();
  update_.clear();
  late_.clear();
  fixed_.clear();
  starts_.clear();
  timedDestroys_.clear();
}

}  // namespace sniper
