/*
 * Works out a sphere's scaled offset and radius, and adds the radius to the reflected collider
 * fields.
 */
#include "platform/core/Reflection.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace sniper {

bool SphereCollider::Geometry(const Vec3& lossyScale, ColliderGeometry& out) const {
  Vec3 s = glm::abs(lossyScale);
  out.shape = ColliderShape::Sphere;
  // The signed scale is used here, so a mirrored object mirrors its centre too.
  out.offset = center * lossyScale;
  // Scale (1, -3, 2) with radius 0.5 gives 1.5.
  out.radius = std::fabs(radius) * std::max(s.x, std::max(s.y, s.z));
  return true;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>().Field("radius", &SphereCollider::radius);
}

SNIPER_COMPONENT(SphereCollider)

}  // namespace sniper
