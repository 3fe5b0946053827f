/*
 * Translates between layer names, layer numbers and bit masks, using the name table held in the
 * physics system's state.
 */
#include "platform/physics/LayerMask.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace sniper {

namespace {
// Table names win over numbers. Otherwise the whole text must be a number from 0 to 31: "13" gives
// 13, while "13a" and "32" give -1.
int Lookup(std::string_view name) {
  const auto& names = PhysicsSystem::Get().state().layerNames;
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
  int n = -1;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec == std::errc() && p == name.data() + name.size() && n >= 0 && n < 32) return n;
  return -1;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  int layer = Lookup(name);
  if (layer < 0) Log::Warning("LayerMask: no layer named '" + std::string(name) + "'");
  return layer;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return PhysicsSystem::Get().state().layerNames[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // The unsigned 1 keeps the shift to bit 31 well defined. Layers 0 and 2 give 5; if no name is
    // known the mask is 0.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace sniper
