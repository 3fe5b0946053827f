/*
 * Copies the local poses of two optional markers into plain vectors each late tick. A marker that
 * is not set leaves its vectors at their last values.
 */
#include "platform/fps/CamAndWeapAnims.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace sniper {

void CamAndWeapAnims::Reflect(TypeBuilder<CamAndWeapAnims>& t) {
  t.Field("camPosAnim", &CamAndWeapAnims::camPosAnim)
      .Field("camAngleAnim", &CamAndWeapAnims::camAngleAnim)
      .Field("weapPosAnim", &CamAndWeapAnims::weapPosAnim)
      .Field("weapAngleAnim", &CamAndWeapAnims::weapAngleAnim)
      .Field("camAnimObj", &CamAndWeapAnims::camAnimObj)
      .Field("weapAnimObj", &CamAndWeapAnims::weapAnimObj);
}
SNIPER_COMPONENT(CamAndWeapAnims)

namespace {
// Turns each angle into the shortest turn from 0: 350 degrees reads as -10, so a small swing
// around rest does not jump by a full turn.
Vec3 Signed(const Vec3& euler) {
  return {Mathf::DeltaAngle(0, euler.x), Mathf::DeltaAngle(0, euler.y), Mathf::DeltaAngle(0, euler.z)};
}
}  // namespace

void CamAndWeapAnims::LateUpdate() {
  if (Transform* c = camAnimObj) {
    camPosAnim = c->localPosition();
    camAngleAnim = Signed(c->localEulerAngles());
  }
  if (Transform* w = weapAnimObj) {
    weapPosAnim = w->localPosition();
    weapAngleAnim = Signed(w->localEulerAngles());
  }
}

}  // namespace sniper
