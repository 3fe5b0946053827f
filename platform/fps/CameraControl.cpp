/*
 * Slides the camera between the local origin, its first-person spot, and an offset point, and lets
 * any kick rotation decay. SetThirdPerson only records the start of a move; Update then
 * interpolates the local position from that record. LateUpdate touches the rotation alone, so a
 * view change and a kick can run at the same time.
 */
#include "platform/fps/CameraControl.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/PlayerCharacter.h"

namespace sniper {

void CameraControl::Reflect(TypeBuilder<CameraControl>& t) {
  t.Field("playerObj", &CameraControl::playerObj)
      .Field("weaponObj", &CameraControl::weaponObj)
      .Field("gun", &CameraControl::gun)
      .Field("PlayerCharacterComponent", &CameraControl::PlayerCharacterComponent)
      .Field("allowThirdPerson", &CameraControl::allowThirdPerson)
      .Field("thirdPersonActive", &CameraControl::thirdPersonActive)
      .Field("rotating", &CameraControl::rotating)
      .Field("zoomDistance", &CameraControl::zoomDistance)
      .Field("thirdPersonHeight", &CameraControl::thirdPersonHeight)
      .Field("thirdPersonSide", &CameraControl::thirdPersonSide)
      .Field("rotateTime", &CameraControl::rotateTime)
      .Field("kickRecovery", &CameraControl::kickRecovery)
      .Field("CameraAnglesAnim", &CameraControl::CameraAnglesAnim)
      .Method("SetThirdPerson", &CameraControl::SetThirdPerson);
}
SNIPER_COMPONENT(CameraControl)

void CameraControl::Awake() {
  if (!playerObj) {
    // The player is the tagged object this camera sits under.
    for (Transform* t = transform()->parent(); t; t = t->parent())
      if (t->gameObject()->CompareTag("Player")) {
        playerObj = t->gameObject();
        break;
      }
  }
  // Depends on the search above: without a player the body stays unset.
  if (!PlayerCharacterComponent && playerObj)
    PlayerCharacterComponent = playerObj->GetComponentInChildren<PlayerCharacter>(true);
}

void CameraControl::SetThirdPerson(bool on) {
  if (on == thirdPersonActive) return;
  thirdPersonActive = on;
  rotating = true;
  switchStart_ = Time::time();
  // The move starts from where the camera is now, so a call in the middle of a swing turns it back
  // without a jump.
  fromPos_ = transform()->localPosition();
}

void CameraControl::Update() {
  if (!allowThirdPerson) {
    if (thirdPersonActive) SetThirdPerson(false);
  } else if (GameObject* player = playerObj) {
    if (FPSInput* input = FPSInput::On(player); input && input->InputState().toggleCameraDown && !rotating)
      SetThirdPerson(!thirdPersonActive);
  }
  // Local space of the parent, with -z behind it: the defaults give (0.45, 0.35, -2.5).
  const Vec3 target = thirdPersonActive ? Vec3(thirdPersonSide, thirdPersonHeight, -zoomDistance) : Vector3::zero;
  if (rotating) {
    // A rotateTime of 0 or less gives t = 1, which ends the move in this frame and avoids the
    // division. With 0.3 s, t is 0.5 after 0.15 s.
    const float t = rotateTime > 0 ? Mathf::Clamp01((Time::time() - switchStart_) / rotateTime) : 1.0f;
    transform()->SetLocalPosition(Vector3::Lerp(fromPos_, target, Mathf::SmoothStep(0, 1, t)));
    if (t >= 1) rotating = false;
  } else {
    transform()->SetLocalPosition(target);
  }
}

void CameraControl::LateUpdate() {
  // A kick turns the camera; it settles back towards rest by itself.
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  // Exponential decay keeps the recovery independent of the frame rate: at 10 per second a 0.02 s
  // frame removes about 18% of the remaining turn, and two such frames remove as much as one of
  // 0.04 s.
  const float k = 1.0f - std::exp(-kickRecovery * dt);
  transform()->SetLocalRotation(Quaternion::Slerp(transform()->localRotation(), Quaternion::Identity(), k));
}

}  // namespace sniper
