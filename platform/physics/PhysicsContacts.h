#pragma once
// The touching collider pairs of a step and the events their changes make,
// as copies: the components are told after the step, from these.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"

namespace sniper {

class Collider;
class Rigidbody;
struct ColliderRecord;

// One touching collider pair of the last step.
struct ContactPair {
  uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  Ref<Collider> refA, refB;
  Ref<Rigidbody> bodyA, bodyB;
  bool trigger = false;
  bool collision = false;  // reports OnCollision*
  Vec3 relativeVelocity{0, 0, 0};  // of b relative to a
  std::vector<ContactPoint> points;  // from a's side
};

struct ContactEvent {
  enum class Type : uint8_t { Enter, Stay, Exit } type;
  bool trigger;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  Vec3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> points;
};

}  // namespace sniper
