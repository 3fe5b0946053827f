/*
 * Adds recoil to a capped upward kick and, after each frame's look, tips the camera by what is
 * left of it while it decays to zero.
 */
#include "player/camerarotate.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sniper {

void camerarotate::dorecoil(float recoil) { kick = std::min(kick + recoil, maxKick); }

void camerarotate::LateUpdate() {
  if (kick <= 0.0f) return;
  Transform* t = transform();
  t->SetLocalRotation(t->localRotation() * Quaternion::AngleAxis(-kick, Vector3::right));
  // With kick 10, speed 4 and a 0.02 s frame: 10 - 10 * 0.08 - 0.01 = 9.19. The constant 0.01 lets
  // the shrinking kick reach 0.
  kick = std::max(0.0f, kick - kick * Mathf::Min(1.0f, recoverySpeed * Time::deltaTime()) - 0.01f);
}

void camerarotate::Reflect(TypeBuilder<camerarotate>& t) {
  SNIPER_FIELDS(t, camerarotate, kick, maxKick, recoverySpeed).Method("dorecoil", &camerarotate::dorecoil);
}
SNIPER_COMPONENT(camerarotate)

}  // namespace sniper
