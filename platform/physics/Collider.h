#pragma once
// Base of every collider. A collider joins the physics world while it is
// enabled and its object is active. It belongs to the nearest enabled
// Rigidbody on its object or a parent (compound body); without one it is
// static, and moving its transform moves it in the world.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Bounds.h"
#include "platform/render/Ray.h"

namespace sniper {

class CollisionMesh;
class Rigidbody;

enum class ColliderShape : uint8_t { None, Box, Sphere, Capsule, Mesh };

// The collider's shape with its object's scale applied, in the object's
// rotated frame (no scale left). The physics world is built from it and a
// change of any member rebuilds the shape.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::None;
  Vec3 offset{0, 0, 0};       // centre relative to the object's pivot, metres
  Vec3 halfExtents{0, 0, 0};  // box
  float radius = 0;           // sphere, capsule
  float halfHeight = 0;       // capsule: half the straight part between the two caps
  int axis = 1;               // capsule: 0 = X, 1 = Y, 2 = Z
  std::shared_ptr<const CollisionMesh> mesh;
  Vec3 meshScale{1, 1, 1};  // mesh vertices are multiplied by this (may mirror)
  bool convex = false;      // mesh: use its convex hull
  uint32_t meshVersion = 0;

  bool operator==(const ColliderGeometry& o) const;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;  // reports overlaps (OnTrigger*) and never blocks
  Vec3 center{0, 0, 0};    // metres, in the object's local space

  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider.
  Bounds bounds() const;
  // The point of the collider nearest to `position`; `position` itself when it
  // is inside (solid shapes only: a triangle mesh is a surface).
  Vec3 ClosestPoint(const Vec3& position) const;
  // A ray against this collider alone, ignoring layers and triggers.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // Shape for the physics world; false when there is nothing to collide with
  // (an empty or invalid mesh).
  virtual bool Geometry(const Vec3& lossyScale, ColliderGeometry& out) const = 0;
  // CharacterController moves itself by sweeps and is never pushed by contacts.
  virtual bool isController() const { return false; }

  // The fields that make up the shape (isTrigger, center and each kind's
  // own) are read when the collider joins the world. An edit while it is in
  // the world is seen once the collider is told: after changing them, call
  // ShapeChanged (the physics world learns it from its transform's list of
  // changes, as it learns of moves).
  void ShapeChanged();
  void OnFieldWritten() override { ShapeChanged(); }

  static void Reflect(TypeBuilder<Collider>& t);

 protected:
  void* physicsRecord() const { return record_; }

 private:
  friend class PhysicsSystem;
  friend class PhysicsWorld;
  friend class Physics;
  void* record_ = nullptr;  // the physics system's entry while registered
};

}  // namespace sniper
