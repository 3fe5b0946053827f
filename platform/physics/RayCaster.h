#pragma once
// Rays through the world, for Physics::Raycast and RaycastAll. Bullet's own
// ray test walks the whole length of the ray through its broadphase trees and
// runs a GJK cast on every candidate; this one walks the same trees (Bullet
// keeps them up to date in every step, so there is nothing of ours to
// refit) nearest first, stops at the nearest hit found so far, and meets
// boxes, spheres, capsules and compounds of them with exact ray tests (other
// shapes go to Bullet). A ray that starts inside a solid does not hit it.
// Only the physics folder includes this.
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sniper {

// Layer mask and trigger rule, shared by every query callback.
struct QueryFilter {
  int mask;
  bool triggers;

  bool Accept(const btBroadphaseProxy* proxy) const {
    if (!(proxy->m_collisionFilterGroup & mask)) return false;
    if (triggers) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  // A body whose colliders sit on several layers is checked child by child.
  bool AcceptChild(const btCollisionObject* o, int child) const {
    int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
    if (!(group & (group - 1))) return true;
    auto* r = static_cast<const RecordBase*>(o->getUserPointer());
    if (!r || r->kind != RecordBase::Kind::Body) return true;
    auto* b = static_cast<const BodyRecord*>(r);
    if (child < 0 || static_cast<size_t>(child) >= b->children.size()) return true;
    return (mask >> b->children[static_cast<size_t>(child)]->layer) & 1;
  }
};

struct RayHitRecord {
  float distance;  // metres from the origin
  const btCollisionObject* object;
  int child;         // compound child, or -1
  btVector3 normal;  // unit, world
};

class RayCaster {
 public:
  // `direction` must be unit length.
  RayCaster(PhysicsWorld& w, const btVector3& origin, const btVector3& direction, float length,
            QueryFilter filter);

  bool Closest(RayHitRecord& out);
  // Every collider the ray enters (a triangle mesh may report several hits).
  void All(std::vector<RayHitRecord>& out);
  // One collider alone: the object, or one child of its compound (child >= 0).
  bool One(const btCollisionObject* o, int child, RayHitRecord& out) const;

 private:
  template <typename Leaf>
  void Walk(Leaf&& leaf);
  // Tests one object; calls `hit` for each child struck nearer than `limit`.
  template <typename Hit>
  void TestObject(const btCollisionObject* o, float limit, Hit&& hit) const;
  bool TestShape(const btCollisionShape* shape, const btTransform& t, float limit, float& distance,
                 btVector3& normal) const;
  bool TestWithBullet(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t, float limit,
                      float& distance, btVector3& normal) const;

  PhysicsWorld& w_;
  btVector3 origin_, dir_, inv_;
  float length_;
  float best_;
  QueryFilter filter_;
};

}  // namespace sniper
