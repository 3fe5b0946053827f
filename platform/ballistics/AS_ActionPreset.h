#pragma once
// Base of the action camera's presets: how the camera moves and how time
// slows at each stage of a followed bullet's flight. The camera calls the
// hooks of its current preset:
//   Shoot          the bullet leaves the gun
//   FirstDetected  the bullet is first found to be heading for a target
//   TargetDetected every step while it is within AS_ActionCameraLength of the impact
//   TargetHited    it struck something
// A derived preset does its own work and then calls the base hook, which
// keeps the record below (read by inspectors and tests).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AS_ActionCamera;

class AS_ActionPreset : public Behaviour {
 public:
  Ref<AS_ActionCamera> ActionCam;     // the camera this preset drives; the one on this object when unset
  float BaseDistance = 1.0f;          // scale of the camera offsets the preset writes (1 = metres as written)
  float AS_ActionCameraLength = 10.0f;  // metres from the impact at which the approach stage begins

  // ---- run-time record of the base hooks ----
  std::string lastHook;  // name of the last base hook that ran
  int hookCalls = 0;     // base hooks run so far

  void Awake() override;

  virtual void Shoot(GameObject* bullet);
  virtual void FirstDetected(GameObject* bullet, Transform* target, Vec3 point);
  virtual void TargetDetected(GameObject* bullet, Transform* target, Vec3 point);
  virtual void TargetHited(GameObject* bullet, Transform* target, Vec3 point);

  static void Reflect(TypeBuilder<AS_ActionPreset>& t);

 private:
  void Record(const char* hook);
};

}  // namespace sniper
