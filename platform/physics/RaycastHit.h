#pragma once
// What a cast reports about one collider it struck.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sniper {

class Collider;
class Rigidbody;

// Whether a query reports trigger colliders. UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vec3 point{0, 0, 0};   // world position of the impact
  Vec3 normal{0, 0, 0};  // unit surface normal at the impact, facing the caster
  float distance = 0;    // metres from the cast's origin (for sweeps: how far the shape travelled)
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider is attached to, if any
  Ref<Transform> transform;  // the body's transform when there is one, else the collider's
};

}  // namespace sniper
