#pragma once
// A bullet-hit receiver for targets the action camera shows: its hit effect
// sticks to the target and lasts longer than the kit's default.
#include "platform/ballistics/AS_BulletHiter.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class ActionCameraHit : public AS_BulletHiter {
 public:
  ActionCameraHit() {
    ParticleSticky = true;
    ParticleLifeTime = 5.0f;
    ParticleParticleFlowLifeTime = 5.0f;
    DecayDuration = 10.0f;
    HasAction = true;
  }

  static void Reflect(TypeBuilder<ActionCameraHit>& t);
};

}  // namespace sniper
