#pragma once
// A scene reference to the component on an object that implements an
// interface, for collaborators the game reaches through a narrow seam rather
// than their class (the in-game screens, for example). In scene files it is
// written like any object reference: the path of the object.
#include <string>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

template <typename I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  // `component` must implement I (or be null).
  InterfaceRef(Behaviour* component) { Set(component); }
  InterfaceRef& operator=(Behaviour* component) {
    Set(component);
    return *this;
  }

  // The component as the interface; null once it is destroyed.
  I* Get() const { return ComponentCast<I>(component_.Get()); }
  // The same component as a behaviour (for routines and messages by name).
  Behaviour* component() const { return component_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  I* operator->() const {
    I* p = Get();
    SNIPER_ASSERT(p != nullptr, "dereferenced a null or destroyed reference");
    return p;
  }

  // The first component of `go` that implements I, or null.
  static Behaviour* FindOn(const GameObject* go) {
    if (!go) return nullptr;
    for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c))
      if (dynamic_cast<I*>(c)) return c;
    return nullptr;
  }

 private:
  void Set(Behaviour* component) {
    SNIPER_ASSERT(!component || dynamic_cast<I*>(component), "component does not implement the interface");
    component_ = component;
  }
  Ref<Behaviour> component_;
};

template <typename I>
struct FieldTraits<InterfaceRef<I>> {
  static const FieldType* Get() {
    static const FieldType* type = RefFieldType(
        "Ref",
        [](void* dst, GameObject* target, std::string& error) -> bool {
          auto* ref = static_cast<InterfaceRef<I>*>(dst);
          if (!target) {
            *ref = nullptr;
            return true;
          }
          Behaviour* c = InterfaceRef<I>::FindOn(target);
          if (!c) {
            error = "the object has no component of the field's type";
            return false;
          }
          *ref = c;
          return true;
        },
        [](const void* src) -> GameObject* {
          Behaviour* c = static_cast<const InterfaceRef<I>*>(src)->component();
          return c ? c->gameObject() : nullptr;
        });
    return type;
  }
};

}  // namespace sniper
