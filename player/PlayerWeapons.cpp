#include "player/PlayerWeapons.h"

namespace sniper {

void PlayerWeapons::Reflect(TypeBuilder<PlayerWeapons>& t) {
  t.Field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
      .Field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
      .Field("sprintSwitchTime", &PlayerWeapons::sprintSwitchTime)
      .Field("switching", &PlayerWeapons::switching)
      .Field("displayingGrenade", &PlayerWeapons::displayingGrenade)
      .Field("sunLightObj", &PlayerWeapons::sunLightObj)
      .Field("shadeColor", &PlayerWeapons::shadeColor)
      .Field("pullGrenadeState", &PlayerWeapons::pullGrenadeState)
      .Field("grenadeThrownState", &PlayerWeapons::grenadeThrownState)
      .Field("offhandThrowActive", &PlayerWeapons::offhandThrowActive);
}
SNIPER_COMPONENT(PlayerWeapons)

}  // namespace sniper
