/*
 * Turns each co_await in a routine into a wait stored on its RoutineRecord, for the scheduler to
 * act on. A parent and the child it awaits share one record, whose current field names the frame
 * to resume. Awaiting a child passes control straight into it, and its final suspend passes
 * control back.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"

namespace sniper {

namespace {
RoutineRecord* Rec(Routine::promise_type* p) {
  // An awaited child gets its record in ChildAwaiter::await_suspend, before its body first runs,
  // so the rule holds for it too.
  SNIPER_ASSERT(p->record != nullptr, "a routine must be started with StartCoroutine before it waits");
  return p->record;
}
inline TimeState& Clock() {
  Engine* e = Engine::Current();
  return e ? e->time() : Time::State();
}
void SetWait(RoutineRecord* r, WaitKind kind) {
  r->wait = kind;
  r->frame = Clock().frameCount;
  // Frees the function of an earlier WaitUntil or WaitWhile with its captures, so a new predicate
  // must be stored after SetWait.
  if (r->predicate) r->predicate = nullptr;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  if (record) record->error = std::current_exception();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  RoutineRecord* r = Rec(this);
  SetWait(r, WaitKind::ScaledTime);
  r->until = Clock().scaledTime + w.seconds;
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  RoutineRecord* r = Rec(this);
  SetWait(r, WaitKind::RealTime);
  r->until = Clock().realTime + w.seconds;
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  SetWait(Rec(this), WaitKind::NextFrame);
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFrames w) {
  RoutineRecord* r = Rec(this);
  SetWait(r, WaitKind::Frames);
  // Counts below 1 wait one frame: at frame 100, WaitFrames(0) gives 101 and WaitFrames(3) gives
  // 103.
  r->until = static_cast<double>(Clock().frameCount + (w.frames < 1 ? 1 : w.frames));
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
  SetWait(Rec(this), WaitKind::FixedStep);
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  RoutineRecord* r = Rec(this);
  SetWait(r, WaitKind::Until);
  r->predicate = std::move(w.predicate);
  r->untilValue = true;
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
  RoutineRecord* r = Rec(this);
  SetWait(r, WaitKind::Until);
  r->predicate = std::move(w.predicate);
  r->untilValue = false;
  return {this};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine child) { return {std::move(child), this}; }

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> self) noexcept {
  RoutineRecord* r = parent->record;
  auto& cp = child.handle_.promise();
  cp.record = r;
  cp.continuation = self;
  r->current = child.handle_;
  r->wait = WaitKind::None;
  return child.handle_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // After an error the parent is not resumed, so nothing past its co_await runs. A top-level
  // routine has no continuation and also stops here.
  if (p.continuation && p.record && !p.record->error) {
    p.record->current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

}  // namespace sniper
