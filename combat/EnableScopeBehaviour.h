#pragma once
// On a scope upgrade part: when the part becomes active (the upgrade is
// fitted and the gun drawn), the gun zooms to this scope's field of view and
// shows the scope overlay instead of iron sights.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class WeaponBehavior;

class EnableScopeBehaviour : public Behaviour {
 public:
  int ZoomFOV = 20;                      // degrees while zoomed through this scope
  Ref<WeaponBehavior> weaponBehavior;    // the gun the scope sits on

  static void Reflect(TypeBuilder<EnableScopeBehaviour>& t);

  void OnEnable() override;
};

}  // namespace sniper
