#pragma once
#include "platform/physics/Collider.h"

namespace sniper {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // metres, in the object's local space

  bool Geometry(const Vec3& lossyScale, ColliderGeometry& out) const override;
  static void Reflect(TypeBuilder<BoxCollider>& t);

};

}  // namespace sniper
