/*
 * Ties a collider component to the physics system and answers geometric questions about one
 * collider. Enabling adds it to the system, and disabling or destroying it removes it; in between,
 * record_ points to its physics-side record. bounds and ClosestPoint work from the current
 * transform and Geometry, which the shape classes supply, so they need no record. Raycast goes
 * through the synced physics world and therefore does.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

// Compares floats exactly, so the slightest change counts. meshVersion tells apart two states of a
// mesh whose pointer stayed the same.
bool ColliderGeometry::operator==(const ColliderGeometry& o) const {
  return shape == o.shape && offset == o.offset && halfExtents == o.halfExtents && radius == o.radius &&
         halfHeight == o.halfHeight && axis == o.axis && mesh == o.mesh && meshScale == o.meshScale &&
         convex == o.convex && meshVersion == o.meshVersion;
}

Collider::~Collider() {
  // Covers a collider destroyed while still registered. The system may already be gone, so Find's
  // result is checked.
  if (record_) {
    if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->Remove(this);
  }
}

void Collider::OnEnable() { PhysicsSystem::Get().Add(this); }

void Collider::ShapeChanged() {
  if (!record_) return;  // read afresh when it joins
  // Flags the record as edited, then reports a transform change even though the transform itself
  // did not move.
  static_cast<ColliderRecord*>(record_)->edited = true;
  gameObject()->transform()->Changed();
}

void Collider::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->Remove(this);
}

// Walks up from the collider's own object and takes the nearest active body; disabled bodies are
// passed over. Controllers never belong to a body.
Rigidbody* Collider::attachedRigidbody() const {
  if (isController()) return nullptr;
  for (Transform* t = transform(); t; t = t->parent()) {
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

namespace {

Vec3 CapsuleAxis(int axis) { return axis == 0 ? Vec3(1, 0, 0) : (axis == 2 ? Vec3(0, 0, 1) : Vec3(0, 1, 0)); }

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of zero length, as in a capsule that has shrunk to a sphere, yields a instead of
  // dividing by zero.
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Rules out the corners and edges in turn; only a point whose projection falls inside the
  // triangle reaches the last line.
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc, vb and va are the unscaled weights of c, b and a; one at or below zero puts the projection
  // on or beyond the opposite edge.
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Scales the weights to sum to 1. For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25,0.25,1), va is
  // 0.5, vb and vc 0.25, giving (0.25,0.25,0).
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

Bounds Collider::bounds() const {
  Pose pose = WorldPose(transform());
  ColliderGeometry g;
  if (!Geometry(pose.scale, g)) return Bounds(pose.position, Vec3(0));
  Vec3 centre = pose.position + pose.rotation * g.offset;
  Mat4 rot = glm::mat4_cast(pose.rotation);
  switch (g.shape) {
    case ColliderShape::Box: {
      Bounds local(Vec3(0), g.halfExtents * 2.0f);
      // Only the rotation is applied here; the centre, already in world space, is set afterwards.
      Bounds b = local.Transformed(rot);
      b.center = centre;
      return b;
    }
    case ColliderShape::Sphere: return Bounds(centre, Vec3(2.0f * g.radius));
    case ColliderShape::Capsule: {
      // The tip is half the core segment. Upright with halfHeight 0.5 and radius 0.5, the box
      // measures (1, 2, 1).
      Vec3 tip = pose.rotation * (CapsuleAxis(g.axis) * g.halfHeight);
      return Bounds(centre, glm::abs(tip) * 2.0f + Vec3(2.0f * g.radius));
    }
    case ColliderShape::Mesh: {
      if (!g.mesh || g.mesh->vertices.empty()) break;
      // Starts from a real vertex, so the box does not stretch to a centre that lies outside the
      // mesh.
      Vec3 first = centre + pose.rotation * (g.mesh->vertices[0] * g.meshScale);
      Bounds b(first, Vec3(0));
      for (const Vec3& v : g.mesh->vertices) b.Encapsulate(centre + pose.rotation * (v * g.meshScale));
      return b;
    }
    case ColliderShape::None: break;
  }
  return Bounds(centre, Vec3(0));
}

// Box, sphere and capsule count as solid, so a point inside comes back unchanged; a mesh gives the
// nearest point on its triangles.
Vec3 Collider::ClosestPoint(const Vec3& position) const {
  Pose pose = WorldPose(transform());
  ColliderGeometry g;
  if (!Geometry(pose.scale, g)) return position;
  Vec3 centre = pose.position + pose.rotation * g.offset;
  Quat inv = glm::inverse(pose.rotation);
  switch (g.shape) {
    case ColliderShape::Box: {
      Vec3 local = inv * (position - centre);
      Vec3 clamped = glm::clamp(local, -g.halfExtents, g.halfExtents);
      return centre + pose.rotation * clamped;
    }
    case ColliderShape::Sphere: {
      Vec3 d = position - centre;
      float len = glm::length(d);
      // The inside test also keeps a point exactly at the centre away from the division by len.
      return len <= g.radius ? position : centre + d * (g.radius / len);
    }
    case ColliderShape::Capsule: {
      Vec3 tip = pose.rotation * (CapsuleAxis(g.axis) * g.halfHeight);
      Vec3 onAxis = ClosestOnSegment(position, centre - tip, centre + tip);
      Vec3 d = position - onAxis;
      float len = glm::length(d);
      return len <= g.radius ? position : onAxis + d * (g.radius / len);
    }
    case ColliderShape::Mesh: {
      if (!g.mesh) return position;
      const auto& v = g.mesh->vertices;
      const auto& ix = g.mesh->indices;
      auto world = [&](int i) { return centre + pose.rotation * (v[static_cast<size_t>(i)] * g.meshScale); };
      Vec3 best = position;
      float bestD = INFINITY;
      // Tests each complete triangle and compares squared distances, so the cost grows with the
      // mesh. Without triangles the position itself is returned.
      for (size_t t = 0; t + 2 < ix.size(); t += 3) {
        Vec3 q = ClosestOnTriangle(position, world(ix[t]), world(ix[t + 1]), world(ix[t + 2]));
        float d = glm::dot(q - position, q - position);
        if (d < bestD) {
          bestD = d;
          best = q;
        }
      }
      return best;
    }
    case ColliderShape::None: break;
  }
  return position;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  PhysicsSystem* ps = PhysicsSystem::Find();
  if (!ps || !record_) return false;
  // Brings the world up to date before the record's object and shape are looked at.
  ps->SyncForQuery();
  auto* rec = static_cast<ColliderRecord*>(record_);
  PhysicsWorld& w = ps->state();
  const btCollisionObject* object = w.ObjectOf(rec);
  if (!rec->hasShape || !object) return false;
  btVector3 from, to;
  float length = 0;
  if (!w.RaySegment(ray.origin, ray.direction, maxDistance, from, to, length)) return false;
  // RaySegment's length turns the segment into a unit direction, so h.distance can be used in
  // metres along it.
  btVector3 dir = (to - from) / length;
  RayHitRecord h;
  // A collider that is one child of a shared object must name its index; -1 is passed for the
  // other modes.
  int child = rec->mode == ColliderRecord::Mode::Child ? rec->child : -1;
  if (!RayCaster(w, from, dir, length, QueryFilter{Physics::AllLayers, true}).One(object, child, h)) return false;
  w.FillHit(object, h.child, from + dir * h.distance, h.normal, h.distance, hit);
  return true;
}

// The shape classes pull these two fields in through Base<Collider>().
void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

namespace {
// The base registers its fields for the shapes to inherit; it is not a
// component of its own.
const bool g_colliderBase = [] {
  // Runs during static initialisation; the bool exists only to trigger it. The lambda fills in the
  // type when the registry calls it.
  TypeRegistry::AddPending(typeid(Collider), "Collider", [](TypeInfo& info) {
    TypeBuilder<Collider> b(info);
    Collider::Reflect(b);
  });
  return true;
}();
}  // namespace

}  // namespace sniper
