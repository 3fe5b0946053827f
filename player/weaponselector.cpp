/*
 * Applies hideweapons in LateUpdate, after the rig's Update has set it for the frame, and touches
 * the object only when its state differs.
 */
#include "player/weaponselector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void weaponselector::LateUpdate() {
  GameObject* w = weapons.Get();
  if (w && w->activeSelf() == hideweapons) w->SetActive(!hideweapons);
}

void weaponselector::Reflect(TypeBuilder<weaponselector>& t) { SNIPER_FIELDS(t, weaponselector, hideweapons, weapons); }
SNIPER_COMPONENT(weaponselector)

}  // namespace sniper
