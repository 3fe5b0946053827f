#pragma once
// Four vectors driven by animation: the camera's and the weapon's animated
// position and angles. An animator moves two marker objects; this component
// copies their local poses every late tick so code can read them as values.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CamAndWeapAnims : public Behaviour {
 public:
  Vec3 camPosAnim{0, 0, 0};
  Vec3 camAngleAnim{0, 0, 0};   // degrees, -180..180
  Vec3 weapPosAnim{0, 0, 0};
  Vec3 weapAngleAnim{0, 0, 0};  // degrees, -180..180
  Ref<Transform> camAnimObj;    // marker the camera motions animate (optional)
  Ref<Transform> weapAnimObj;   // marker the weapon motions animate (optional)

  static void Reflect(TypeBuilder<CamAndWeapAnims>& t);

  void LateUpdate() override;
};

}  // namespace sniper
