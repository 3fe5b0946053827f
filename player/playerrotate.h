#pragma once
// The body of a playercontroller rig: while climbing it turns to face the
// ladder (ladderforward), otherwise back to the rig's own heading.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class playerrotate : public Behaviour {
 public:
  bool climbing = false;
  Vec3 ladderforward{0, 0, 1};
  float turnSpeed = 360.0f;  // degrees per second

  void Update() override;
  static void Reflect(TypeBuilder<playerrotate>& t);
};

}  // namespace sniper
