/*
 * Builds scaled capsule geometry from a radius, an end-to-end height and an axis, shared by
 * capsule colliders and character controllers.
 */
#include "platform/core/Reflection.h"
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace sniper {

bool CapsuleGeometry(const Vec3& center, float radius, float height, int axis, const Vec3& lossyScale,
                     ColliderGeometry& out) {
  // The axis indexes the scale vector below, so it must stay within 0 to 2.
  axis = std::clamp(axis, 0, 2);
  Vec3 s = glm::abs(lossyScale);
  float along = s[axis];
  // The larger cross-axis scale keeps the capsule round: axis 1 with scale (2, 1, 3) uses 3.
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  out.shape = ColliderShape::Capsule;
  out.offset = center * lossyScale;
  out.axis = axis;
  out.radius = std::fabs(radius) * across;
  // A capsule shorter than its two caps is a sphere.
  out.halfHeight = std::max(0.0f, 0.5f * std::fabs(height) * along - out.radius);
  return true;
}

bool CapsuleCollider::Geometry(const Vec3& lossyScale, ColliderGeometry& out) const {
  return CapsuleGeometry(center, radius, height, direction, lossyScale, out);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

SNIPER_COMPONENT(CapsuleCollider)

}  // namespace sniper
