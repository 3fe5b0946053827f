/*
 * Creates one marker in Start, then tells Follow on each update whether the enemy's hit points
 * call for its removal.
 */
#include "levels/ArrowIndicat.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

void ArrowIndicat::Start() {
  if (!CharacterHitPoints())
    Log::Warning("ArrowIndicat on '" + gameObject()->Path() + "': no CharacterDamage on the object, the marker stays");
  CreateMarker();
}

void ArrowIndicat::Update() {
  if (!playerCube) return;
  const float* hp = CharacterHitPoints();
  // Without hit points the flag stays false; with them, 2.5 keeps the marker and 2.0 removes it.
  Follow(hp && *hp <= kRemoveAt, Hight);
}

void ArrowIndicat::Reflect(TypeBuilder<ArrowIndicat>& t) {
  ReflectMarker(t);
  SNIPER_FIELDS(t, ArrowIndicat, Hight);
}

SNIPER_COMPONENT(ArrowIndicat)

}  // namespace sniper
