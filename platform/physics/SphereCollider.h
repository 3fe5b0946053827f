#pragma once
#include "platform/physics/Collider.h"

namespace sniper {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres; scaled by the largest axis of the object's scale

  bool Geometry(const Vec3& lossyScale, ColliderGeometry& out) const override;
  static void Reflect(TypeBuilder<SphereCollider>& t);

};

}  // namespace sniper
