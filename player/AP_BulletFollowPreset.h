#pragma once
// The game's action-camera preset: rides beside the bullet and sets three
// speeds of time. Half speed for 3 real seconds once the bullet is known to
// be on target, near standstill while the camera rides into the target, and
// a tenth of normal speed for 1.6 real seconds after the impact, seen from
// beside the bullet (detected early) or from 5 m behind the impact.
#include "platform/ballistics/AS_ActionPreset.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class AP_BulletFollowPreset : public AS_ActionPreset {
 public:
  AP_BulletFollowPreset() { AS_ActionCameraLength = 15.0f; }

  // ---- run-time ----
  bool detected = false;  // the bullet was seen heading for a target at first detection

  void Shoot(GameObject* bullet) override;
  void FirstDetected(GameObject* bullet, Transform* target, Vec3 point) override;
  void TargetDetected(GameObject* bullet, Transform* target, Vec3 point) override;
  void TargetHited(GameObject* bullet, Transform* target, Vec3 point) override;

  // Waits delayTime game seconds, then asks the camera for slow motion.
  Routine delayTimeSlow(float timeScale, float SlowDuration, float delayTime);

  static void Reflect(TypeBuilder<AP_BulletFollowPreset>& t);
};

}  // namespace sniper
