#pragma once
// A field of a component reached through its registration rather than its
// class, for collaborators in libraries the level code does not link (the
// damage model, the bullet-time coordinator): no cast to their class, so no
// need for their type information at link time.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace sniper {

// The field `name` of `component` when it is registered with exactly type
// T; null otherwise.
template <typename T>
T* ReflectedField(Behaviour* component, std::string_view name) {
  const TypeInfo* info = component ? component->typeInfo() : nullptr;
  const FieldInfo* field = info ? info->FindField(name) : nullptr;
  if (!field || field->type != FieldTraits<T>::Get()) return nullptr;
  return static_cast<T*>(field->access(info->self ? info->self(component) : component));
}

// The component a handle refers to, as a plain behaviour.
template <typename C>
Behaviour* BehaviourOf(const Ref<C>& ref) {
  return static_cast<Behaviour*>(ObjectTable::Lookup(ref.id()));
}

}  // namespace sniper
