#pragma once
// dynamic_cast for components, remembered per concrete type: the first cast
// of a component type to T asks the run-time type system, later ones find
// the answer (and the pointer offset) in a small table by type. Finding
// components by type is the engine's most frequent query, and a failing
// dynamic_cast walks the whole class tree comparing type names.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Behaviour.h"  // complete: typeid of a component needs its class

namespace sniper {

namespace detail {
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
struct CastEntry {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = kNotA;
};
// The dynamic type, asked only where a cast is instantiated (Behaviour is
// incomplete here).
template <typename B>
const std::type_info* DynamicType(B* object) {
  return &typeid(*object);
}
}  // namespace detail

template <typename T>
T* ComponentCast(Behaviour* c) {
  if (!c) return nullptr;
  constexpr size_t kSlots = 128;  // distinct component types seen per T; a full table falls back to the cast
  static detail::CastEntry table[kSlots];
  const std::type_info* type = detail::DynamicType(c);
  size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) & (kSlots - 1);
  for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
    detail::CastEntry& e = table[slot];
    if (e.type == type) {
      if (e.offset == detail::kNotA) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
    }
    if (!e.type) {
      T* t = dynamic_cast<T*>(c);
      e.type = type;
      e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::kNotA;
      return t;
    }
  }
  return dynamic_cast<T*>(c);
}

template <typename T>
const T* ComponentCast(const Behaviour* c) {
  return ComponentCast<T>(const_cast<Behaviour*>(c));
}

}  // namespace sniper
