/*
 * Eases the weapon's local rotation towards the dead-zone offset held by the mouse look, or back
 * to centre when dead-zone aiming is off or the player is zoomed. The smoothed angles and their
 * velocities carry over from frame to frame.
 */
#include "platform/fps/WeaponPivot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/SmoothMouseLook.h"

namespace sniper {

void WeaponPivot::Reflect(TypeBuilder<WeaponPivot>& t) {
  t.Field("animOffsetTarg", &WeaponPivot::animOffsetTarg)
      .Field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
      .Field("smoothTime", &WeaponPivot::smoothTime)
      .Field("MouseLookComponent", &WeaponPivot::MouseLookComponent)
      .Field("FPSPlayerComponent", &WeaponPivot::FPSPlayerComponent);
}
SNIPER_COMPONENT(WeaponPivot)

void WeaponPivot::Start() {
  if (!MouseLookComponent) MouseLookComponent = GetComponentInParent<SmoothMouseLook>();
  if (!FPSPlayerComponent) FPSPlayerComponent = GetComponentInParent<FPSPlayer>();
}

void WeaponPivot::LateUpdate() {
  const float dt = Time::deltaTime();
  // While game time stands still the pivot keeps its last pose.
  if (dt <= 0) return;
  SmoothMouseLook* look = MouseLookComponent;
  FPSPlayer* player = FPSPlayerComponent;
  const bool dz = look && look->dzAiming;
  // Without a player the zoom counts as off, so the offset still applies.
  deadzoneZooming = dz && player && player->zoomed;
  // Aimed through the sights, the weapon lines up with the view again.
  const Vec2 target = dz && !deadzoneZooming ? Vec2(look->dzX, look->dzY) : Vec2(0, 0);
  angles_.x = Mathf::SmoothDamp(angles_.x, target.x, velocity_.x, smoothTime, dt);
  angles_.y = Mathf::SmoothDamp(angles_.y, target.y, velocity_.y, smoothTime, dt);
  // Pitch is negated because the offset counts up as positive: 3 degrees up becomes an x angle of
  // -3. The animation yaw is added after smoothing and so takes effect at once.
  transform()->SetLocalEulerAngles(Vec3(-angles_.y, angles_.x + animOffsetTarg.y, 0));
}

}  // namespace sniper
