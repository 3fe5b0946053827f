/*
 * Registers the joint's swing axis and angular limits with reflection, on top of the fields Joint
 * declares.
 */
#include "platform/core/Reflection.h"
#include "platform/physics/CharacterJoint.h"

namespace sniper {

void SoftJointLimit::ReflectStruct(TypeBuilder<SoftJointLimit>& t) {
  t.Field("limit", &SoftJointLimit::limit)
      .Field("bounciness", &SoftJointLimit::bounciness)
      .Field("contactDistance", &SoftJointLimit::contactDistance);
}

// The four limits are nested SoftJointLimit values, so a change to that struct's field list
// reaches each of them.
void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
  t.Base<Joint>()
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

SNIPER_STRUCT(SoftJointLimit, "SoftJointLimit")
SNIPER_COMPONENT(CharacterJoint)

}  // namespace sniper
