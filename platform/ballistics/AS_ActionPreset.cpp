/*
 * Base hooks of a camera preset, each of which ignores its arguments and only notes its own name
 * through Record. Awake fills in the camera from the same object unless one is already assigned.
 */
#include "platform/ballistics/AS_ActionPreset.h"

#include "platform/ballistics/AS_ActionCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void AS_ActionPreset::Awake() {
  if (!ActionCam) ActionCam = GetComponent<AS_ActionCamera>();
}

// Counts calls, not stages: Shoot, FirstDetected, three TargetDetected and TargetHited leave
// hookCalls at 6 and lastHook at "TargetHited".
void AS_ActionPreset::Record(const char* hook) {
  lastHook = hook;
  ++hookCalls;
}

void AS_ActionPreset::Shoot(GameObject*) { Record("Shoot"); }
void AS_ActionPreset::FirstDetected(GameObject*, Transform*, Vec3) { Record("FirstDetected"); }
void AS_ActionPreset::TargetDetected(GameObject*, Transform*, Vec3) { Record("TargetDetected"); }
void AS_ActionPreset::TargetHited(GameObject*, Transform*, Vec3) { Record("TargetHited"); }

void AS_ActionPreset::Reflect(TypeBuilder<AS_ActionPreset>& t) {
  t.Field("ActionCam", &AS_ActionPreset::ActionCam)
      .Field("BaseDistance", &AS_ActionPreset::BaseDistance)
      .Field("AS_ActionCameraLength", &AS_ActionPreset::AS_ActionCameraLength)
      .Field("lastHook", &AS_ActionPreset::lastHook)
      .Field("hookCalls", &AS_ActionPreset::hookCalls);
}

SNIPER_COMPONENT(AS_ActionPreset)

}  // namespace sniper
