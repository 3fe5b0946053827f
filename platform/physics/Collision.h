#pragma once
// Data handed to OnCollisionEnter/Stay/Exit. Everything is copied when the
// step ends, so a handler may destroy anything without leaving a dangling
// pointer behind; references read null once their target is gone.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sniper {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0, 0, 0};   // world position, midway between the two surfaces
  Vec3 normal{0, 0, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;  // metres; negative while the two overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  // All about the other side of the contact.
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;     // null when the other collider is static
  Ref<GameObject> gameObject;   // the other collider's object
  ObjectId gameObjectId;        // kept even after the object is gone
  // Velocity of the other body relative to this one, just before the step that
  // reported the contact (m/s).
  Vec3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;  // empty in OnCollisionExit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
  // The other body's transform when it has one, else its collider's.
  Transform* transform() const;
};

}  // namespace sniper
