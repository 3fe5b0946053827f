#pragma once
#include "platform/physics/Collider.h"

namespace sniper {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres, end to end including both caps
  int direction = 1;    // axis of the capsule in local space: 0 = X, 1 = Y, 2 = Z

  bool Geometry(const Vec3& lossyScale, ColliderGeometry& out) const override;
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

};

// Shared by CapsuleCollider and CharacterController.
bool CapsuleGeometry(const Vec3& center, float radius, float height, int axis, const Vec3& lossyScale,
                     ColliderGeometry& out);

}  // namespace sniper
