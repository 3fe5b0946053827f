#pragma once
// A gun lying in the world (dropped by a dead NPC or placed in a level). The
// player picks it up by walking into its trigger when the inventory has
// installed a pick-up handler; DestroyWeapon removes it after a wait.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class Collider;

class WeaponPickup : public Behaviour {
 public:
  int weaponNumber = 0;      // the inventory's number of this gun
  int ammo = 30;             // rounds it holds
  bool removeOnUse = true;   // disappears once picked up

  // Run-time, read only.
  bool pickedUp = false;

  // Waits `waitTime` seconds (scaled), then destroys the gun.
  Routine DestroyWeapon(float waitTime);
  void StartDestroyWeapon(float waitTime);
  void OnTriggerEnter(Collider* other) override;

  // Installed by the player's inventory: true when it took the gun.
  using PickUpHandler = std::function<bool(WeaponPickup& pickup, GameObject& player)>;
  static void SetPickUpHandler(PickUpHandler handler);

  static void Reflect(TypeBuilder<WeaponPickup>& t);
};

}  // namespace sniper
