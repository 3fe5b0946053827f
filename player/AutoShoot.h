#pragma once
// Fires the equipped gun by itself while the aim rests on an enemy's body
// (or on water) within the gun's reach: every physics tick, while the
// setting is on, a ray from the main camera along the weapon's aim. Whether
// a shot actually leaves is the weapon's own decision (rate, ammunition,
// switching).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/physics/RaycastHit.h"

namespace sniper {

class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;

class AutoShoot : public Behaviour {
 public:
  float reachDistance = 0;             // metres: the current weapon's range, refreshed every tick
  int rayMask = -1;                    // layers the ray can hit (bit n = layer n)
  std::string TagFilter = "Flesh";     // tag of the colliders fired at (water always is)
  Ref<PlayerWeapons> playerWeaponComponent;  // the inventory; the scene's latest when empty

  static constexpr const char* kWaterTag = "Water";

  void Start() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<AutoShoot>& t);

 private:
  void Report(const char* what);
  Ref<Transform> mainCamTransform;
  Ref<WeaponBehavior> weaponBehaviourComponent;
  Ref<FPSRigidBodyWalker> fpsWalkerComponent;
  RaycastHit hit;
  bool reported_ = false;
};

}  // namespace sniper
