/*
 * Builds the gun's local position each tick as a smoothed pose with three quick offsets on top:
 * walk bob, sway and kick. PoseTarget picks the pose from the player's zoom and the walker's
 * state, and Update eases towards it and adds the offsets. Both read the weapon's figures through
 * FPSWeapon and fall back to the defaults of FPSWeaponInfo when there is none.
 */
#include "platform/fps/Ironsights.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/FPSWeapon.h"

namespace sniper {

SNIPER_ENUM(ZoomMode, "ZoomMode", {{"toggle", 0}, {"hold", 1}, {"both", 2}})

void Ironsights::Reflect(TypeBuilder<Ironsights>& t) {
  t.Field("zoomMode", &Ironsights::zoomMode)
      .Field("reloading", &Ironsights::reloading)
      .Field("switchMove", &Ironsights::switchMove)
      .Field("climbMove", &Ironsights::climbMove)
      .Field("side", &Ironsights::side)
      .Field("weapAngleBobAmt", &Ironsights::weapAngleBobAmt)
      .Field("poseSmoothTime", &Ironsights::poseSmoothTime)
      .Field("swayAmount", &Ironsights::swayAmount)
      .Field("bobSpeed", &Ironsights::bobSpeed)
      .Field("bobAmount", &Ironsights::bobAmount)
      .Field("kickBackRecovery", &Ironsights::kickBackRecovery)
      .Field("gun", &Ironsights::gun)
      .Field("gunObj", &Ironsights::gunObj)
      .Field("CamAndWeapAnimsComponent", &Ironsights::CamAndWeapAnimsComponent)
      .Field("FPSPlayerComponent", &Ironsights::FPSPlayerComponent)
      .Field("FPSWalkerComponent", &Ironsights::FPSWalkerComponent);
}
SNIPER_COMPONENT(Ironsights)

void Ironsights::Awake() {
  if (!FPSPlayerComponent) FPSPlayerComponent = GetComponentInParent<FPSPlayer>();
  if (!FPSWalkerComponent) FPSWalkerComponent = GetComponentInParent<FPSRigidBodyWalker>();
  if (!CamAndWeapAnimsComponent) CamAndWeapAnimsComponent = GetComponentInChildren<CamAndWeapAnims>(true);
}

// The first matching case wins: aiming, then sprinting, then crouched or prone, then walking.
// Aiming and sprinting replace the hip position, while the other two only shift it. A melee weapon
// has no aimed pose, and a reload keeps the gun out of the sprint pose.
Vec3 Ironsights::PoseTarget() const {
  FPSWeapon* weapon = FPSWeapon::Of(WeaponBehaviorComponent);
  const FPSWeaponInfo info = weapon ? weapon->WeaponInfo() : FPSWeaponInfo{};
  FPSPlayer* player = FPSPlayerComponent;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  Vec3 target = info.unzoomPosition;
  if (player && player->zoomed && !info.melee) {
    target = info.zoomPosition;
  } else if (walker && walker->sprintActive && !reloading) {
    target = info.sprintPosition;
  } else if (walker && (walker->crouched || walker->prone)) {
    target += Vec3(info.crouchXPosition, info.crouchYPosition, 0);
  } else if (walker && walker->moving) {
    target.y += info.walkYPosition;
  }
  // Switching and climbing dip the weapon out of view.
  target.y += (switchMove + climbMove) * 0.1f;
  return target;
}

void Ironsights::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  Transform* g = gun;
  if (g != lastGun_.Get()) {
    // A freshly drawn weapon starts where the inventory put it.
    lastGun_ = g;
    if (g) position_ = g->localPosition();
    velocity_ = Vector3::zero;
    kickBack_ = 0;
  }
  if (!g) return;
  FPSWeapon* weapon = FPSWeapon::Of(WeaponBehaviorComponent);
  const FPSWeaponInfo info = weapon ? weapon->WeaponInfo() : FPSWeaponInfo{};
  FPSPlayer* player = FPSPlayerComponent;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const bool zoomed = player && player->zoomed;

  // position_ is kept apart from the transform, so the offsets added at the end do not feed back
  // into the smoothing.
  position_ = Vector3::SmoothDamp(position_, PoseTarget(), velocity_, poseSmoothTime, dt);

  // Sway against the look input.
  FPSInput* input = player ? FPSInput::On(player->gameObject()) : nullptr;
  const float look = input ? input->InputState().lookX : 0.0f;
  const float swayScale = zoomed ? info.swayAmountZoomed : info.swayAmountUnzoomed;
  // A look input of 2 at scale 1 aims for -0.2, which the default swayAmount turns into 4 mm
  // against the turn.
  side = Mathf::Lerp(side, Mathf::Clamp(-look * swayScale * 0.1f, -1.0f, 1.0f), dt * 8);

  // Walk bob, smaller while aiming.
  Vec3 bob{0, 0, 0};
  if (walker && walker->moving && walker->grounded) {
    const float rate = walker->sprintActive ? 1.4f : (walker->crouched || walker->prone ? 0.6f : 1.0f);
    bobPhase_ += dt * bobSpeed * rate;
    const float amount = bobAmount * (zoomed ? 0.2f : 1.0f) * rate;
    // The absolute sine dips the gun twice for each sideways swing there and back, and never lifts
    // it above the pose.
    bob = Vec3(std::cos(bobPhase_) * amount, std::fabs(std::sin(bobPhase_)) * -amount, 0);
  }

  // Each shot pushes the weapon back along the barrel; it recovers quickly.
  if (info.lastShotTime > lastShot_) {
    lastShot_ = info.lastShotTime;
    kickBack_ += zoomed ? info.kickBackAmtZoom : info.kickBackAmtUnzoom;
  }
  // The exponential makes recovery independent of the tick rate: at 12 per second, about 30% of
  // the push is left after 0.1 s.
  kickBack_ *= std::exp(-kickBackRecovery * dt);

  g->SetLocalPosition(position_ + bob + Vec3(side * swayAmount, 0, kickBack_));
}

}  // namespace sniper
