/*
 * Scales a box's centre and size into collider geometry.
 */
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"

namespace sniper {

bool BoxCollider::Geometry(const Vec3& lossyScale, ColliderGeometry& out) const {
  out.shape = ColliderShape::Box;
  out.offset = center * lossyScale;
  // abs keeps extents positive under mirroring: size 2 at scale -3 gives 3.
  out.halfExtents = glm::abs(size * lossyScale) * 0.5f;
  return true;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }

SNIPER_COMPONENT(BoxCollider)

}  // namespace sniper
