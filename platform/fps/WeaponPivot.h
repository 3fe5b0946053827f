#pragma once
// The weapon holder's pivot under the camera: turns the held weapon by the
// dead-zone aim offset and the animation offset, so the gun points where
// dead-zone aiming has moved the aim.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class SmoothMouseLook;
class FPSPlayer;

class WeaponPivot : public Behaviour {
 public:
  Vec3 animOffsetTarg{0, 0, 0};   // animation offset target, degrees (y: yaw, z: roll)
  bool deadzoneZooming = false;   // zoomed while dead-zone aiming
  float smoothTime = 0.05f;       // seconds
  Ref<SmoothMouseLook> MouseLookComponent;
  Ref<FPSPlayer> FPSPlayerComponent;

  static void Reflect(TypeBuilder<WeaponPivot>& t);

  void Start() override;
  void LateUpdate() override;

 private:
  Vec2 angles_{0, 0};
  Vec2 velocity_{0, 0};
};

}  // namespace sniper
