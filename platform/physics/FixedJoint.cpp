/*
 * Registers the fixed joint component, which adds no fields to Joint's.
 */
#include "platform/core/Reflection.h"
#include "platform/physics/FixedJoint.h"

namespace sniper {

void FixedJoint::Reflect(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

SNIPER_COMPONENT(FixedJoint)

}  // namespace sniper
