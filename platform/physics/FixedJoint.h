#pragma once
// Holds two bodies (or a body and the world) in the pose they had when the
// joint was built.
#include "platform/physics/Joint.h"

namespace sniper {

class FixedJoint : public Joint {
 public:
  static void Reflect(TypeBuilder<FixedJoint>& t);
};

}  // namespace sniper
