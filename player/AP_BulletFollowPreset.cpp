/*
 * Steers the action camera through one bullet's flight by writing straight into the camera held in
 * ActionCam; without one, each stage returns before its base call. Shoot resets the state,
 * FirstDetected and TargetDetected put the camera beside the bullet and slow time, and TargetHited
 * lets go of the bullet and chooses its view by the flag FirstDetected left behind.
 */
#include "player/AP_BulletFollowPreset.h"

#include "platform/ballistics/AS_ActionCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace sniper {

void AP_BulletFollowPreset::Shoot(GameObject* bullet) {
  AS_ActionCamera* cam = ActionCam;
  if (!cam) return;
  // Cleared for each shot, so a flag left by an earlier bullet cannot choose the view in
  // TargetHited.
  detected = false;
  cam->FOVTarget = 20.0f;
  cam->InAction = false;
  cam->ObjectLookAt = bullet;
  if (bullet) cam->SetPosition(bullet->transform()->position(), false);
  AS_ActionPreset::Shoot(bullet);
}

void AP_BulletFollowPreset::FirstDetected(GameObject* bullet, Transform* target, Vec3 point) {
  AS_ActionCamera* cam = ActionCam;
  if (!cam) return;
  // With the camera already in action, or no bullet, detected keeps its value and only the base
  // call runs.
  if (!cam->InAction && bullet) {
    Transform* b = bullet->transform();
    const Vec3 P = b->position(), R = b->right(), F = b->forward();
    const float now = Time::realtimeSinceStartup();
    cam->ObjectLookAt = bullet;
    cam->Follow = true;
    cam->LengthMult = 0.1f;
    cam->SetPosition(P + R - F, cam->Detected);
    // A fifth of the step above: with R = (1, 0, 0) and F = (0, 0, 1) the camera goes to P + (1,
    // 0, -1) and the offset is (0.2, 0, -0.2).
    cam->CameraOffset = (R - F) * 0.2f;
    cam->TimeDuration = 10.0f;
    cam->timeTemp = now;
    cam->CollisionEnabled = true;
    cam->setTarget();
    detected = true;
    cam->TimeOwner = true;
    cam->TimeSet(0.5f);
    cam->SlowTimeDuration = 3.0f;
    cam->slowtimeTemp = now;
  }
  AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(GameObject* bullet, Transform* target, Vec3 point) {
  AS_ActionCamera* cam = ActionCam;
  if (!cam) return;
  if (!cam->HitTarget && bullet) {
    Transform* b = bullet->transform();
    const Vec3 P = b->position(), R = b->right(), F = b->forward();
    const float now = Time::realtimeSinceStartup();
    cam->Follow = true;
    cam->LengthMult = 0.1f;
    cam->FOVspeed = 0.1f;
    cam->FOVTarget = 10.0f;
    cam->SetPosition(P + R - F, cam->Detected);
    // Only the sideways part is scaled here, so the same axes give (0.2, 0, -1).
    cam->CameraOffset = R * 0.2f - F;
    cam->TimeDuration = 10.0f;
    cam->timeTemp = now;
    cam->CollisionEnabled = true;
    cam->setTarget();
    cam->TimeOwner = true;
    cam->TimeSet(0.003f);
    cam->SlowTimeDuration = 10.0f;
    cam->slowtimeTemp = now;
  }
  AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(GameObject* bullet, Transform* target, Vec3 point) {
  AS_ActionCamera* cam = ActionCam;
  if (!cam) return;
  // A camera already looking at another object keeps it.
  if (bullet && cam->ObjectLookAt.Get() == bullet) cam->ObjectLookAt = nullptr;
  const float now = Time::realtimeSinceStartup();
  // Without a bullet the view is built from the impact point and the world axes.
  Vec3 P = point, R = Vector3::right, F = Vector3::forward;
  if (bullet) {
    Transform* b = bullet->transform();
    P = b->position();
    R = b->right();
    F = b->forward();
  }
  if (detected) {
    cam->TimeDuration = 2.0f;
    cam->timeTemp = now;
    cam->CollisionEnabled = true;
    cam->setTarget();
    cam->SlowmotionNow(0.1f, 1.6f);
    cam->Follow = false;
    cam->lookAtPosition = point;
    cam->SetPosition(P + R, false);
    cam->CameraOffset = Vector3::zero;
    cam->FOVspeed = 1.0f;
    cam->FOVTarget = cam->fovTemp;
  } else {
    cam->FOVspeed = 1.0f;
    cam->FOVTarget = 20.0f;
    cam->TimeDuration = 2.0f;
    cam->timeTemp = now;
    cam->CollisionEnabled = true;
    cam->setTarget();
    cam->SlowmotionNow(0.1f, 1.6f);
    cam->Follow = false;
    // An impact at (0, 0, 100) with F = (0, 0, 1) puts the camera at (0, 0, 95).
    cam->SetPosition(point - 5.0f * F, false);
    cam->lookAtPosition = point;
  }
  AS_ActionPreset::TargetHited(bullet, target, point);
}

Routine AP_BulletFollowPreset::delayTimeSlow(float timeScale, float SlowDuration, float delayTime) {
  co_await WaitForSeconds(delayTime);
  // ActionCam is read after the wait, because the camera may have gone meanwhile.
  if (AS_ActionCamera* cam = ActionCam) cam->Slowmotion(timeScale, SlowDuration);
}

void AP_BulletFollowPreset::Reflect(TypeBuilder<AP_BulletFollowPreset>& t) {
  t.Base<AS_ActionPreset>().Field("detected", &AP_BulletFollowPreset::detected);
}

SNIPER_COMPONENT(AP_BulletFollowPreset)

}  // namespace sniper
