/*
 * Turns look input into the local rotation of its object. Update scales the input, lets the dead
 * zone absorb part of it, adds the rest to a clamped target, and eases rotationX and rotationY
 * towards that target. Recoil is kept apart as an offset that ApplyRotation adds and Update lets
 * fade, so a kick never changes where the player aims. AimAt skips the easing and sets current and
 * target angles together.
 */
#include "platform/fps/SmoothMouseLook.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"

namespace sniper {

void SmoothMouseLook::Reflect(TypeBuilder<SmoothMouseLook>& t) {
  t.Field("sensitivity", &SmoothMouseLook::sensitivity)
      .Field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt)
      .Field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
      .Field("minimumX", &SmoothMouseLook::minimumX)
      .Field("maximumX", &SmoothMouseLook::maximumX)
      .Field("minimumY", &SmoothMouseLook::minimumY)
      .Field("maximumY", &SmoothMouseLook::maximumY)
      .Field("rotationX", &SmoothMouseLook::rotationX)
      .Field("rotationY", &SmoothMouseLook::rotationY)
      .Field("inputY", &SmoothMouseLook::inputY)
      .Field("recoilX", &SmoothMouseLook::recoilX)
      .Field("recoilY", &SmoothMouseLook::recoilY)
      .Field("recoilRecoverySpeed", &SmoothMouseLook::recoilRecoverySpeed)
      .Field("dzAiming", &SmoothMouseLook::dzAiming)
      .Field("dzX", &SmoothMouseLook::dzX)
      .Field("dzY", &SmoothMouseLook::dzY)
      .Field("FPSPlayerComponent", &SmoothMouseLook::FPSPlayerComponent)
      .Method("ApplyRotation", &SmoothMouseLook::ApplyRotation)
      .Method("AimAtObject", &SmoothMouseLook::AimAtObject);
}
SNIPER_COMPONENT(SmoothMouseLook)

namespace {

float ClampYaw(float yaw, float lo, float hi) {
  // With limits of -360 and 360 the span is 720, so the yaw may grow without end and turning never
  // hits a stop.
  if (hi - lo >= 720) return yaw;  // free all round
  return Mathf::Clamp(yaw, lo, hi);
}

// Moves `offset` by `delta` within [lo, hi]; returns what did not fit.
float IntoDeadZone(float& offset, float delta, float lo, float hi) {
  const float wanted = offset + delta;
  // From offset 4 with delta 3 and an upper limit of 5, the offset becomes 5 and the remaining 2
  // turns the view.
  offset = Mathf::Clamp(wanted, lo, hi);
  return wanted - offset;
}

}  // namespace

void SmoothMouseLook::Start() {
  if (!FPSPlayerComponent) FPSPlayerComponent = GetComponentInParent<FPSPlayer>();
  // Seeds the targets only once, since Update may have called Start already; otherwise a view
  // still easing would lose its target.
  if (!started_) {
    targetX_ = rotationX;
    targetY_ = rotationY;
    started_ = true;
  }
  ApplyRotation();
}

void SmoothMouseLook::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  if (!started_) Start();
  static const std::string kSensitivityKey = "mouseSensitivity";  // read every frame: no string built each time
  sensitivity = PlayerPrefs::GetFloat(kSensitivityKey, 3.0f);
  FPSPlayer* player = FPSPlayerComponent;
  FPSWeapon* weapon = player ? FPSWeapon::Of(player->WeaponBehaviorComponent) : nullptr;
  const FPSWeaponInfo info = weapon ? weapon->WeaponInfo() : FPSWeaponInfo{};
  const bool zoomed = player && player->zoomed;
  sensitivityAmt = sensitivity * (zoomed ? info.zoomSensitivity : 1.0f);

  FPSInput* input = player ? FPSInput::On(player->gameObject()) : FPSInput::On(gameObject());
  const FPSInputState in = input ? input->InputState() : FPSInputState{};
  // A dead or restarting player gives no look input, but easing and recoil recovery go on. Without
  // a player the input counts.
  const bool alive = !player || (player->hitPoints > 0 && !player->restarting);
  if (in.deadzonePress) {
    dzAiming = !dzAiming;
    // Leaving the mode recentres the aim, so no old offset is left for the next time.
    if (!dzAiming) dzX = dzY = 0;
  }
  float dx = alive ? in.lookX * sensitivityAmt : 0.0f;
  float dy = alive ? in.lookY * sensitivityAmt : 0.0f;
  // While zoomed the offsets are left as they are and the input turns the view directly.
  if (dzAiming && !zoomed) {
    dx = IntoDeadZone(dzX, dx, -info.horizontalDZ, info.horizontalDZ);
    dy = IntoDeadZone(dzY, dy, -info.verticalDZLower, info.verticalDZUpper);
  }
  targetX_ = ClampYaw(targetX_ + dx, minimumX, maximumX);
  targetY_ = Mathf::Clamp(targetY_ + dy, minimumY, maximumY);
  // Ease towards the target at the same rate whatever the frame rate.
  const float k = smoothSpeed >= 1 ? 1.0f : 1.0f - std::pow(1.0f - Mathf::Clamp01(smoothSpeed), dt * 60.0f);
  // With smoothSpeed 0.5, k is 0.5 at 60 frames per second and 0.75 at 30, which equals two of the
  // shorter steps.
  rotationX += (targetX_ - rotationX) * k;
  rotationY += (targetY_ - rotationY) * k;
  const float recover = std::exp(-recoilRecoverySpeed * dt);
  // Applied before the recoil fades, so a new kick shows at full strength for one frame.
  ApplyRotation();
  recoilX *= recover;
  recoilY *= recover;
}

void SmoothMouseLook::ApplyRotation() {
  // The sum is clamped, so recoil cannot push the pitch past its limits, and rotationY itself
  // stays untouched.
  inputY = Mathf::Clamp(rotationY + recoilY, minimumY, maximumY);
  // inputY grows upwards while a positive Euler x turns the view down, hence the minus.
  transform()->SetLocalRotation(Quaternion::Euler(-inputY, rotationX + recoilX, 0));
}

void SmoothMouseLook::AimAt(const Vec3& worldPoint) {
  Camera* cam = Camera::main();
  Transform* self = transform();
  const Vec3 from = cam ? cam->transform()->position() : self->position();
  Vec3 dir = worldPoint - from;
  // The result is set as a local rotation, so the direction has to be in the parent's space.
  if (Transform* parent = self->parent()) dir = parent->InverseTransformDirection(dir);
  if (glm::length(dir) < 1e-6f) return;
  // Yaw is 0 along +z, and x = z = 1 gives 45 degrees. Going from a yaw of 350 to 10, the
  // DeltaAngle below is 20, so the new yaw is 370 and not a jump back.
  const float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
  const float pitch = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * Mathf::Rad2Deg;
  // Keep the yaw continuous with the current one.
  rotationX = targetX_ = ClampYaw(rotationX + Mathf::DeltaAngle(rotationX, yaw), minimumX, maximumX);
  // Current and target get the same value, or the next Update would ease the view back to the old
  // target.
  rotationY = targetY_ = Mathf::Clamp(pitch, minimumY, maximumY);
  recoilX = recoilY = 0;
  dzX = dzY = 0;
  started_ = true;
  ApplyRotation();
  // A kicked camera below the pivot is put back at rest so it looks there too.
  if (cam && cam->transform() != self && cam->transform()->IsChildOf(self))
    cam->transform()->SetLocalRotation(Quaternion::Identity());
}

bool SmoothMouseLook::AimAtObject(const std::string& path) {
  GameObject* target = GameObject::Find(path);
  if (!target) {
    Log::Warning("SmoothMouseLook: nothing called '" + path + "' to aim at");
    return false;
  }
  AimAt(target->transform()->position());
  return true;
}

}  // namespace sniper
