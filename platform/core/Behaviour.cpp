/*
 * Carries out what components have in common: switching on and off, and routines and delayed
 * calls, which are passed to the engine's scheduler. The flags keep the wish (kEnabled) apart from
 * the effect (kActive), which also needs an active object. SetEnabled moves between them, running
 * Awake if it has not run yet, then OnEnable, and then queues Start.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SmallObjectPool.h"

namespace sniper {

Behaviour::~Behaviour() {
  // The index keeps raw pointers, so a listed component would leave a dangling one. It cannot be
  // removed here: in this destructor typeid already gives Behaviour, and the wrong bucket would be
  // searched.
  SNIPER_ASSERT(indexSlot_ == kNotIndexed, "a component leaves the type index when it is destroyed, before it is freed");
}

void* Behaviour::operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
// The destructor is virtual, so size is that of the concrete type, the same that Allocate was
// given.
void Behaviour::operator delete(void* p, std::size_t size) { SmallObjectPool::Free(p, size); }

// This and the next three read gameObject_ unchecked, so they need a component already attached to
// an object.
Transform* Behaviour::transform() const { return gameObject_->transform(); }
const std::string& Behaviour::name() const { return gameObject_->name(); }
const std::string& Behaviour::tag() const { return gameObject_->tag(); }
bool Behaviour::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Behaviour::SetEnabled(bool value) {
  if (enabled() == value || (flags_ & kDestroyed)) return;
  Scheduler& s = Engine::Get().scheduler();
  if (value) {
    flags_ |= kEnabled;
    // Under an inactive object the wish alone is recorded and no hook runs here.
    if (gameObject_ && gameObject_->activeInHierarchy()) {
      if (!(flags_ & kAwoken)) {
        // Set before the call, so that a SetEnabled made inside Awake does not run it a second
        // time.
        flags_ |= kAwoken;
        Scheduler::Guard(this, "Awake", [this] { Awake(); });
      }
      // Set before OnEnable, which therefore sees isActiveAndEnabled() as true.
      flags_ |= kActive;
      s.OnBecameActive(this);
      Scheduler::Guard(this, "OnEnable", [this] { OnEnable(); });
      s.QueueStart(this);
    }
  } else {
    flags_ &= ~kEnabled;
    // OnDisable is called just for a component that was in effect; otherwise clearing the wish is
    // enough.
    if (flags_ & kActive) {
      flags_ &= ~kActive;
      s.OnBecameInactive(this);
      Scheduler::Guard(this, "OnDisable", [this] { OnDisable(); });
    }
  }
}

void Behaviour::StartCoroutine(const std::string& name, Routine routine) {
  // The object must be active, but the component itself may be disabled and still start a routine.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || (flags_ & kDestroyed)) {
    Log::Warning("Coroutine '" + name + "' couldn't be started because the game object '" +
                 (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive!");
    return;
  }
  Engine::Get().scheduler().StartRoutine(this, name, std::move(routine));
}

bool Behaviour::StartCoroutine(const std::string& name) {
  const TypeInfo* info = typeInfo();
  const RoutineInfo* r = info ? info->FindRoutine(name) : nullptr;
  if (!r) {
    Log::Error("StartCoroutine: " + TypeName() + " has no routine '" + name + "'");
    return false;
  }
  StartCoroutine(name, r->make(info->self ? info->self(this) : this));
  // True means the name was found; the routine may still have been refused because the object is
  // inactive.
  return true;
}

void Behaviour::StopCoroutine(const std::string& name) {
  Engine::Get().scheduler().StopRoutines(this, InternString(name));
}

void Behaviour::StopAllCoroutines() { Engine::Get().scheduler().StopRoutines(this, nullptr); }

bool Behaviour::IsCoroutineRunning(const std::string& name) const {
  return Engine::Get().scheduler().IsRunning(this, InternString(name));
}

void Behaviour::Invoke(const std::string& method, float delay) {
  Engine::Get().scheduler().AddInvoke(this, method, delay, 0.0f);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
  // A repeatRate of 0 makes the same request as Invoke.
  Engine::Get().scheduler().AddInvoke(this, method, delay, repeatRate);
}

void Behaviour::CancelInvoke() { Engine::Get().scheduler().CancelInvokes(this, nullptr); }

void Behaviour::CancelInvoke(const std::string& method) {
  Engine::Get().scheduler().CancelInvokes(this, InternString(method));
}

bool Behaviour::IsInvoking() const { return Engine::Get().scheduler().IsInvoking(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& method) const {
  return Engine::Get().scheduler().IsInvoking(this, InternString(method));
}

// Looks up the concrete type, and gives null for one that was not registered; TypeName then falls
// back to the compiler's own name for it.
const TypeInfo* Behaviour::typeInfo() const { return TypeRegistry::Find(std::type_index(typeid(*this))); }

std::string Behaviour::TypeName() const {
  const TypeInfo* t = typeInfo();
  return t ? t->name : std::string(typeid(*this).name());
}

}  // namespace sniper
