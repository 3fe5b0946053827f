#pragma once
// The player's weapon inventory. Only the state the weapon component reads
// and writes is declared here; the inventory's behaviour (equipping,
// switching, dropping, grenades) comes with the inventory itself.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace sniper {

class PlayerWeapons : public Behaviour {
 public:
  int grenadeWeapon = 0;          // weapon index of the selected grenade
  Color waterMuzzleFlashColor;    // muzzle-flash tint under water
  float sprintSwitchTime = 0;     // time of the last sprint-state switch (written by the weapon)
  bool switching = false;         // a weapon switch is running
  bool displayingGrenade = false; // a grenade is shown after a grenade selection
  Ref<Transform> sunLightObj;     // the scene's sun, for weapon shading
  Color shadeColor;               // weapon tint in shadow
  bool pullGrenadeState = false;  // off-hand grenade being drawn
  bool grenadeThrownState = false;
  bool offhandThrowActive = false;

  static void Reflect(TypeBuilder<PlayerWeapons>& t);
};

}  // namespace sniper
