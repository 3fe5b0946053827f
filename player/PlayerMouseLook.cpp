/*
 * Accumulates smoothed mouse movement into one yaw and one pitch angle and rebuilds the rotations
 * from them each frame, starting from the orientations that Start records. Because nothing is
 * added to last frame's rotation, rounding errors do not pile up in it.
 */
#include "player/PlayerMouseLook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"

namespace sniper {

namespace {
const InputName kMouseX("Mouse X");
const InputName kMouseY("Mouse Y");
}  // namespace

void PlayerMouseLook::Start() {
  const Vec3 own = transform()->localEulerAngles();
  targetDirection = {own.x, own.y};
  Transform* parent = transform()->parent();
  characterBody = parent ? parent->gameObject() : nullptr;
  if (GameObject* body = characterBody.Get()) {
    const Vec3 e = body->transform()->localEulerAngles();
    targetCharacterDirection = {e.x, e.y};
  }
}

void PlayerMouseLook::Update() {
  const Quat targetOrientation = Quaternion::Euler(targetDirection.x, targetDirection.y, 0);
  const Quat targetCharacterOrientation = Quaternion::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0);
  InputSystem& input = InputSystem::Get();
  const Vec2 delta(input.GetAxisRaw(kMouseX) * sensitivity.x * smoothing.x,
                   input.GetAxisRaw(kMouseY) * sensitivity.y * smoothing.y);
  // The delta was scaled up by smoothing and is approached by 1/smoothing per frame. With
  // sensitivity 2, smoothing 3 and a steady raw input of 1, delta is 6 and the result runs 2, 3.33
  // and on towards 6. The test keeps a smoothing of 0 from dividing by zero.
  smoothMouse_.x = Mathf::Lerp(smoothMouse_.x, delta.x, smoothing.x != 0 ? 1.0f / smoothing.x : 1.0f);
  smoothMouse_.y = Mathf::Lerp(smoothMouse_.y, delta.y, smoothing.y != 0 ? 1.0f / smoothing.y : 1.0f);
  mouseAbsolute_ += smoothMouse_;
  // The running total itself is clamped, so movement past the limit is not stored up and need not
  // be unwound before turning back.
  if (clampInDegrees.x < 360) mouseAbsolute_.x = Mathf::Clamp(mouseAbsolute_.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);

  Quat local = Quaternion::AngleAxis(-mouseAbsolute_.y, targetOrientation * Vector3::right);
  // The pitch limit takes effect on the next frame: this frame's tilt was already taken.
  if (clampInDegrees.y < 360) mouseAbsolute_.y = Mathf::Clamp(mouseAbsolute_.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);
  local = local * targetOrientation;

  transform()->SetLocalRotation(local);
  if (GameObject* body = characterBody.Get()) {
    Transform* b = body->transform();
    b->SetLocalRotation(Quaternion::AngleAxis(mouseAbsolute_.x, b->up()) * targetCharacterOrientation);
  } else {
    // World up is expressed in the tilted object's own space, so the yaw added after the tilt
    // still turns about the vertical.
    const Vec3 up = transform()->InverseTransformDirection(Vector3::up);
    transform()->SetLocalRotation(transform()->localRotation() * Quaternion::AngleAxis(mouseAbsolute_.x, up));
  }
}

void PlayerMouseLook::Reflect(TypeBuilder<PlayerMouseLook>& t) {
  SNIPER_FIELDS(t, PlayerMouseLook, clampInDegrees, sensitivity, smoothing, targetDirection, targetCharacterDirection,
                characterBody);
  t.Field("_mouseAbsolute", &PlayerMouseLook::mouseAbsolute_).Field("_smoothMouse", &PlayerMouseLook::smoothMouse_);
}
SNIPER_COMPONENT(PlayerMouseLook)

}  // namespace sniper
