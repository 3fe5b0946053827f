/*
 * Turns the fan, when one is set, 40 degrees per update whatever the frame time, so nine updates
 * complete a circle.
 */
#include "levels/animHandle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void animHandle::Update() {
  if (GameObject* fan = Fan) fan->transform()->Rotate(Vec3(0, 1, 0), kStep, Space::Self);
}

void animHandle::Reflect(TypeBuilder<animHandle>& t) { SNIPER_FIELDS(t, animHandle, Fan); }

SNIPER_COMPONENT(animHandle)

}  // namespace sniper
