#pragma once
// A ball joint with a twist range about `axis` and an elliptic swing cone,
// for ragdolls: swing1Limit bounds the turn about `swingAxis`, swing2Limit
// the turn about the axis normal to both.
#include "platform/physics/Joint.h"

namespace sniper {

struct SoftJointLimit {
  float limit = 0;           // degrees
  float bounciness = 0;      // 0..1, kept for scene data
  float contactDistance = 0; // kept for scene data
  static void ReflectStruct(TypeBuilder<SoftJointLimit>& t);
};

class CharacterJoint : public Joint {
 public:
  Vec3 swingAxis{0, 1, 0};  // local
  SoftJointLimit lowTwistLimit{-20.0f};
  SoftJointLimit highTwistLimit{70.0f};
  SoftJointLimit swing1Limit{40.0f};
  SoftJointLimit swing2Limit{40.0f};

  static void Reflect(TypeBuilder<CharacterJoint>& t);
};

}  // namespace sniper
