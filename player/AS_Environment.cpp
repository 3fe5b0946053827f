/*
 * Registers a wind callback while the component is enabled and removes it by its handle
 * afterwards.
 */
#include "player/AS_Environment.h"

#include "platform/ballistics/BallisticsSystem.h"
#include "platform/core/Reflection.h"

namespace sniper {

void AS_Environment::OnEnable() {
  // The callback reads WindSpeed when called, so changes need no new registration.
  windSource_ = BallisticsSystem::Get().AddWindSource(this, [this] { return WindSpeed; });
}

void AS_Environment::OnDisable() {
  if (BallisticsSystem* sys = BallisticsSystem::Find()) sys->RemoveWindSource(windSource_);
  windSource_ = 0;
}

void AS_Environment::Reflect(TypeBuilder<AS_Environment>& t) { SNIPER_FIELDS(t, AS_Environment, WindSpeed); }

SNIPER_COMPONENT(AS_Environment)

}  // namespace sniper
