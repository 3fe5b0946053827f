/*
 * Creates a marker on every activation and, while playerCube is set, passes Follow a removal flag
 * that turns true at 0 hit points.
 */
#include "levels/ArrowIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void ArrowIndicator::OnEnable() { CreateMarker(); }

void ArrowIndicator::Update() {
  if (!playerCube) return;
  const float* hp = CharacterHitPoints();
  Follow(hp && *hp <= kRemoveAt, kHeight);
}

void ArrowIndicator::Reflect(TypeBuilder<ArrowIndicator>& t) { ReflectMarker(t); }

SNIPER_COMPONENT(ArrowIndicator)

}  // namespace sniper
