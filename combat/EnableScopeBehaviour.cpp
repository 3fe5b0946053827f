/*
 * Writes this scope's zoom settings into the linked weapon whenever the component is enabled, or
 * logs an error when none is linked.
 */
#include "combat/EnableScopeBehaviour.h"

#include "combat/WeaponBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

void EnableScopeBehaviour::Reflect(TypeBuilder<EnableScopeBehaviour>& t) {
  SNIPER_FIELDS(t, EnableScopeBehaviour, ZoomFOV, weaponBehavior);
}
SNIPER_COMPONENT(EnableScopeBehaviour)

void EnableScopeBehaviour::OnEnable() {
  WeaponBehavior* weapon = weaponBehavior;
  if (!weapon) {
    Log::Error(Str("EnableScopeBehaviour on '", name(), "': weaponBehavior is not set; the scope changes no zoom"));
    return;
  }
  // No OnDisable here undoes these two writes, so they outlast the component's active time.
  weapon->zoomFOV = static_cast<float>(ZoomFOV);
  weapon->imageZoom = true;
}

}  // namespace sniper
