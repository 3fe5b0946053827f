#pragma once
// Base of every component. The scheduler calls the lifecycle hooks in the
// order written down in Engine.h; a component never calls another's tick.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace sniper {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;
class Routine;
struct TypeInfo;

class Behaviour : public Object {
 public:
  ~Behaviour() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return flags_ & kEnabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return flags_ & kActive; }

  // Lifecycle hooks. Override them public: the scheduler only ticks the
  // phases a type overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A field was written from outside the game's code (a scenario's set)
  // while the component lives: whatever it built from its fields is told.
  virtual void OnFieldWritten() {}

  // Contacts, dispatched after the physics step with copied data.
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

  // Pointer events from the UI event system.
  virtual void OnPointerDown(const PointerEventData& e) {}
  virtual void OnPointerUp(const PointerEventData& e) {}
  virtual void OnPointerClick(const PointerEventData& e) {}
  virtual void OnPointerEnter(const PointerEventData& e) {}
  virtual void OnPointerExit(const PointerEventData& e) {}
  virtual void OnBeginDrag(const PointerEventData& e) {}
  virtual void OnDrag(const PointerEventData& e) {}
  virtual void OnEndDrag(const PointerEventData& e) {}

  // Routines: timed sequences started and stopped by name.
  void StartCoroutine(const std::string& name, Routine routine);
  bool StartCoroutine(const std::string& name);  // a routine registered by that name
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();
  bool IsCoroutineRunning(const std::string& name) const;

  // Delayed calls of registered methods, in scaled seconds.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const TypeInfo* typeInfo() const;
  std::string TypeName() const;

  // Tick-phase bits; set once when the component is created.
  enum : uint32_t {
    kEnabled = 1u << 0,
    kActive = 1u << 1,  // enabled and its object active in hierarchy
    kAwoken = 1u << 2,
    kStarted = 1u << 3,
    kStartQueued = 1u << 4,
    kWantsUpdate = 1u << 5,
    kWantsLate = 1u << 6,
    kWantsFixed = 1u << 7,
    kInUpdate = 1u << 8,
    kInLate = 1u << 9,
    kInFixed = 1u << 10,
    kDestroyed = 1u << 11,  // pending or done: never ticked again
    kOnDisableDue = 1u << 12,
  };
  uint32_t flags() const { return flags_; }

  // Pooled: components of one size sit together in memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  friend class Scheduler;
  friend class ComponentIndex;
  static constexpr uint32_t kNotIndexed = UINT32_MAX;
  GameObject* gameObject_ = nullptr;
  Behaviour* next_ = nullptr;  // next component on the same object
  uint32_t flags_ = kEnabled;
  uint32_t indexSlot_ = kNotIndexed;  // place in its type's list (ComponentIndex)
};

using Component = Behaviour;

}  // namespace sniper

namespace sniper {
namespace detail {
// The class that declares a tick hook, found through its no-argument form
// (a type may add other overloads beside it, as Animator::Update(float)).
template <typename C>
C* TickHookOwner(void (C::*)());
}  // namespace detail

// Which tick phases a type overrides, found from the class of its hooks: a
// type that does not declare Update has its Update from Behaviour.
template <typename T>
constexpr uint32_t TickMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(detail::TickHookOwner(&T::Update)), Behaviour*>) m |= Behaviour::kWantsUpdate;
  if constexpr (!std::is_same_v<decltype(detail::TickHookOwner(&T::LateUpdate)), Behaviour*>)
    m |= Behaviour::kWantsLate;
  if constexpr (!std::is_same_v<decltype(detail::TickHookOwner(&T::FixedUpdate)), Behaviour*>)
    m |= Behaviour::kWantsFixed;
  return m;
}
}  // namespace sniper
