#pragma once
// A scene reference to the component registered under a type name, for
// collaborators whose libraries the level code does not link (the player's
// inventory lives in a library that itself calls the level controller). The scene loader checks the
// name; As<T>() gives the typed component to code that includes T's header.
#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace sniper {

template <std::size_t N>
struct TypeNameLiteral {
  char text[N];
  constexpr TypeNameLiteral(const char (&s)[N]) { std::copy_n(s, N, text); }
};

template <TypeNameLiteral Name>
class NamedRef {
 public:
  static constexpr const char* typeName = Name.text;

  NamedRef() = default;
  NamedRef(std::nullptr_t) {}
  // `component` must be registered as (or derive from) the named type.
  NamedRef(Behaviour* component) { Set(component); }
  NamedRef& operator=(Behaviour* component) {
    Set(component);
    return *this;
  }

  Behaviour* Get() const { return ref_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // T must be the class registered under the name.
  template <typename T>
  T* As() const {
    return static_cast<T*>(Get());
  }

  static bool Matches(const Behaviour* c) {
    const TypeInfo* info = c ? c->typeInfo() : nullptr;
    return info && info->IsA(typeName);
  }
  static Behaviour* FindOn(const GameObject* go) {
    if (!go) return nullptr;
    for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c))
      if (Matches(c)) return c;
    return nullptr;
  }

 private:
  void Set(Behaviour* component) {
    SNIPER_ASSERT(!component || Matches(component), "component is not of the reference's type");
    ref_ = component;
  }
  Ref<Behaviour> ref_;
};

template <TypeNameLiteral Name>
struct FieldTraits<NamedRef<Name>> {
  static const FieldType* Get() {
    static const FieldType* type = RefFieldType(
        "Ref",
        [](void* dst, GameObject* target, std::string& error) -> bool {
          auto* ref = static_cast<NamedRef<Name>*>(dst);
          if (!target) {
            *ref = nullptr;
            return true;
          }
          Behaviour* c = NamedRef<Name>::FindOn(target);
          if (!c) {
            error = std::string("the object has no ") + NamedRef<Name>::typeName + " component";
            return false;
          }
          *ref = c;
          return true;
        },
        [](const void* src) -> Json {
          Behaviour* c = static_cast<const NamedRef<Name>*>(src)->Get();
          return c ? RefPathJson(c->gameObject()) : Json(nullptr);
        });
    return type;
  }
};

}  // namespace sniper
