#pragma once
// What one bullet, pellet or melee cast of a weapon does to what it struck:
// the push given to a loose body, the damage by the struck object's layer
// (body parts, breakables, scenery with a damage component) and the impact
// effects, none for a cast behind a water surface. The weapon's damage of the
// hit (damageAmt) and its flesh-impact count (hitCount) are kept on the weapon.
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace sniper {

class WeaponBehavior;

class WeaponHitResolver {
 public:
  explicit WeaponHitResolver(WeaponBehavior& weapon) : weapon_(weapon) {}

  // `direction` is the push and the damage's attack direction; `isSecondCast`
  // marks the cast that goes on below a water surface.
  void Resolve(const RaycastHit& hit, const Vec3& direction, bool isSecondCast);

 private:
  WeaponBehavior& weapon_;
};

}  // namespace sniper
