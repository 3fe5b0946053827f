/*
 * Casts one ray against the objects in Bullet's broadphase and reports distance, object, compound
 * child and world-space normal. Closest and All walk the broadphase trees and test the objects the
 * filter accepts, while One tests a given object without a walk. Boxes, spheres and capsules are
 * solved here in the shape's own frame; other shapes go through Bullet's ray test. The direction
 * must have unit length, since ray parameters are used as distances. Closest shortens best_ and
 * nothing here resets it, so use a fresh caster for the next cast.
 */
#include "platform/physics/RayCaster.h"

#include <algorithm>
#include <cmath>

namespace sniper {

namespace {

constexpr float kBig = 1e30f;

// A component too small to divide by gets a huge finite inverse instead of infinity. A ray running
// along a box face then computes 0 * 1e30 = 0, where 0 * infinity would be NaN and upset the slab
// comparisons.
btVector3 Inverse(const btVector3& d) {
  auto inv = [](float v) { return std::fabs(v) > 1e-20f ? 1.0f / v : (v < 0 ? -kBig : kBig); };
  return btVector3(inv(d.x()), inv(d.y()), inv(d.z()));
}

// Ray (local origin o, unit direction d) against a sphere at c. A ray that
// starts inside does not hit it.
inline bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
  btVector3 m = o - c;
  // With d of unit length the hits solve t*t + 2*b*t + cc = 0. For o = (0,0,-5), d = (0,0,1) and r
  // = 1 about the origin, cc = 24, b = -5 and disc = 1, so the nearer root is t = 5 - 1 = 4.
  float cc = m.dot(m) - r * r;
  if (cc <= 0) return false;
  float b = m.dot(d);
  if (b >= 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, int axis, float halfHeight, float r, float& t,
                btVector3& normal) {
  // Inside: no hit, as for every solid.
  btVector3 onAxis(0, 0, 0);
  onAxis[axis] = std::clamp(o[axis], -halfHeight, halfHeight);
  if ((o - onAxis).length2() <= r * r) return false;
  float best = kBig;
  // The side: a cylinder about the axis.
  int u = (axis + 1) % 3, v = (axis + 2) % 3;
  float a = d[u] * d[u] + d[v] * d[v];
  // A ray parallel to the axis never crosses the side, and a would be a zero divisor below; such a
  // ray can only hit a cap.
  if (a > 1e-12f) {
    float b = o[u] * d[u] + o[v] * d[v];
    float c = o[u] * o[u] + o[v] * o[v] - r * r;
    float disc = b * b - a * c;
    if (disc >= 0) {
      float tc = (-b - std::sqrt(disc)) / a;
      float h = o[axis] + d[axis] * tc;
      // tc is negative when the side lies behind the ray, or when the origin is beyond a cap but
      // within the radius. The caps decide then.
      if (tc >= 0 && h >= -halfHeight && h <= halfHeight) {
        best = tc;
        btVector3 p = o + d * tc;
        normal = p;
        normal[axis] = 0;
      }
    }
  }
  // The caps.
  for (float s : {-1.0f, 1.0f}) {
    btVector3 c(0, 0, 0);
    c[axis] = s * halfHeight;
    float ts;
    if (RaySphere(o, d, c, r, ts) && ts < best) {
      btVector3 p = o + d * ts;
      // With halfHeight 1, a hit on the upper sphere at 0.8 along the axis gives -0.2 and is
      // dropped, while one at 1.3 is kept. At halfHeight 0 both caps are the same sphere, so
      // nothing is dropped.
      if ((p[axis] - c[axis]) * s < 0 && halfHeight > 0) continue;  // that half lies inside the cylinder
      best = ts;
      normal = p - c;
    }
  }
  if (best >= kBig) return false;
  t = best;
  return true;
}

// Keeps the latest hit Bullet reports. Returning its fraction makes Bullet pass on only nearer
// ones, and setting m_collisionObject is what makes hasHit() true.
struct BulletRay final : btCollisionWorld::RayResultCallback {
  btVector3 normal;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

}  // namespace

RayCaster::RayCaster(PhysicsWorld& w, const btVector3& origin, const btVector3& direction, float length,
                     QueryFilter filter)
    : w_(w), origin_(origin), dir_(direction), inv_(Inverse(direction)), length_(length), best_(length),
      filter_(filter) {}

// ---- casting ---------------------------------------------------------------


namespace {
// Slab test: the ray is in the box from the last entry to the first exit, clipped to 0..limit. For
// x from 2 to 4, origin 0 and direction +x, a limit of 3 gives 2 <= 3, a hit; a limit of 1.5 culls
// the node. enter is 0 when the origin is inside.
inline bool NodeSlab(const btDbvtNode* n, const float o[3], const float inv[3], float limit, float& enter) {
  const btVector3& mn = n->volume.Mins();
  const btVector3& mx = n->volume.Maxs();
  float x1 = (mn.x() - o[0]) * inv[0], x2 = (mx.x() - o[0]) * inv[0];
  float y1 = (mn.y() - o[1]) * inv[1], y2 = (mx.y() - o[1]) * inv[1];
  float z1 = (mn.z() - o[2]) * inv[2], z2 = (mx.z() - o[2]) * inv[2];
  float t0 = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
  float t1 = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::min(std::max(z1, z2), limit));
  enter = t0;
  return t0 <= t1;
}
}  // namespace

// Calls leaf for the proxies whose boxes the ray meets. best_ is read afresh at every node, so a
// leaf callback that shortens it prunes the nodes tested afterwards; those already on the stack
// are not tested again.
template <typename Leaf>
void RayCaster::Walk(Leaf&& leaf) {
  const float o[3] = {origin_.x(), origin_.y(), origin_.z()};
  const float inv[3] = {inv_.x(), inv_.y(), inv_.z()};
  // Bullet keeps moving objects and still ones in two trees; both are walked,
  // nearer boxes first, so that a hit shortens the ray for what lies behind.
  constexpr int kStack = 512;
  const btDbvtNode* stack[kStack];
  int top = 0;
  float e0, e1;
  const btDbvtNode* r0 = w_.broadphase.m_sets[0].m_root;
  const btDbvtNode* r1 = w_.broadphase.m_sets[1].m_root;
  bool h0 = r0 && NodeSlab(r0, o, inv, best_, e0);
  bool h1 = r1 && NodeSlab(r1, o, inv, best_, e1);
  if (h0 && h1 && e0 < e1) {
    stack[top++] = r1;
    stack[top++] = r0;
  } else {
    if (h0) stack[top++] = r0;
    if (h1) stack[top++] = r1;
  }
  while (top > 0) {
    const btDbvtNode* n = stack[--top];
    if (n->isleaf()) {
      leaf(static_cast<const btBroadphaseProxy*>(n->data));
      continue;
    }
    const btDbvtNode* a = n->childs[0];
    const btDbvtNode* b = n->childs[1];
    h0 = NodeSlab(a, o, inv, best_, e0);
    h1 = NodeSlab(b, o, inv, best_, e1);
    if (top + 2 > kStack) break;  // deeper than Bullet builds its trees
    // The farther child goes in first, because the last one pushed is the next one popped.
    if (h0 && h1) {
      bool nearFirst = e0 < e1;
      stack[top++] = nearFirst ? b : a;
      stack[top++] = nearFirst ? a : b;
    } else if (h0) {
      stack[top++] = a;
    } else if (h1) {
      stack[top++] = b;
    }
  }
}

bool RayCaster::TestShape(const btCollisionShape* shape, const btTransform& t, float limit, float& distance,
                          btVector3& normal) const {
  const btMatrix3x3& basis = t.getBasis();
  // Vector times matrix applies the transposed basis, which undoes a rotation. Lengths survive it,
  // so a distance found in the shape's frame holds in the world too.
  btVector3 o = (origin_ - t.getOrigin()) * basis;  // into the shape's frame
  btVector3 d = dir_ * basis;
  float hitT;
  btVector3 n;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      if (std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z()) return false;
      btVector3 inv = Inverse(d);
      float t0 = 0, t1 = limit;
      // The axis whose slab is entered last names the face that is hit. With half extents 1, o.x =
      // -3 and d = +x, nn = 2 and ff = 4, so the hit is at 2 on the x axis with normal -1.
      int axis = -1;
      for (int a = 0; a < 3; ++a) {
        float nn = (-h[a] - o[a]) * inv[a];
        float ff = (h[a] - o[a]) * inv[a];
        if (nn > ff) std::swap(nn, ff);
        if (nn > t0) {
          t0 = nn;
          axis = a;
        }
        t1 = std::min(t1, ff);
        if (t0 > t1) return false;
      }
      if (axis < 0) return false;
      hitT = t0;
      n = btVector3(0, 0, 0);
      n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius();
      if (!RaySphere(o, d, btVector3(0, 0, 0), r, hitT) || hitT > limit) return false;
      n = o + d * hitT;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(shape);
      if (!RayCapsule(o, d, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), hitT, n) || hitT > limit) return false;
      break;
    }
    default: return false;
  }
  distance = hitT;
  normal = (basis * n).normalized();
  return true;
}

bool RayCaster::TestWithBullet(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t,
                               float limit, float& distance, btVector3& normal) const {
  BulletRay cb;
  btVector3 to = origin_ + dir_ * limit;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), origin_),
                                  btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(o),
                                  shape, t, cb);
  if (!cb.hasHit()) return false;
  // Bullet's fraction runs over the segment of length limit: 0.25 with a limit of 20 is a distance
  // of 5.
  distance = cb.m_closestHitFraction * limit;
  normal = cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 0, 0);
  return true;
}

namespace {
// Must match the cases in TestShape: a type accepted here without a case there falls to its
// default and is never hit.
bool Analytic(int type) {
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}
}  // namespace

// Calls hit once for each accepted compound child the ray meets, or once with child -1 for a plain
// shape. limit is a copy, so it stays the same for all children even if hit shortens best_; the
// callback has to compare distances itself.
template <typename Hit>
void RayCaster::TestObject(const btCollisionObject* o, float limit, Hit&& hit) const {
  const btCollisionShape* shape = o->getCollisionShape();
  const btTransform& t = o->getWorldTransform();
  float d;
  btVector3 n;
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      if (!filter_.AcceptChild(o, i)) continue;
      const btCollisionShape* child = compound->getChildShape(i);
      btTransform ct = t * compound->getChildTransform(i);
      bool found = Analytic(child->getShapeType()) ? TestShape(child, ct, limit, d, n)
                                                   : TestWithBullet(o, child, ct, limit, d, n);
      if (found) hit(d, i, n);
    }
    return;
  }
  bool found = Analytic(shape->getShapeType()) ? TestShape(shape, t, limit, d, n)
                                               : TestWithBullet(o, shape, t, limit, d, n);
  if (found) hit(d, -1, n);
}

// A valid child of a compound is tested alone, without asking the filter. Otherwise the whole
// object is tested and its nearest hit kept. out is left as it was on a miss.
bool RayCaster::One(const btCollisionObject* o, int child, RayHitRecord& out) const {
  const btCollisionShape* shape = o->getCollisionShape();
  if (child >= 0 && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child >= compound->getNumChildShapes()) return false;
    const btCollisionShape* cs = compound->getChildShape(child);
    btTransform ct = o->getWorldTransform() * compound->getChildTransform(child);
    float d;
    btVector3 n;
    bool found = Analytic(cs->getShapeType()) ? TestShape(cs, ct, length_, d, n) : TestWithBullet(o, cs, ct, length_, d, n);
    if (found) out = RayHitRecord{d, o, child, n};
    return found;
  }
  bool found = false;
  TestObject(o, length_, [&](float d, int c, const btVector3& n) {
    if (found && d >= out.distance) return;
    found = true;
    out = RayHitRecord{d, o, c, n};
  });
  return found;
}

bool RayCaster::Closest(RayHitRecord& out) {
  out.object = nullptr;
  auto leaf = [&](const btBroadphaseProxy* proxy) {
    if (!filter_.Accept(proxy)) return;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    TestObject(o, best_, [&](float d, int child, const btVector3& n) {
      // A first hit exactly at the full length still counts; after that a tie keeps the earlier
      // one. With length 10, a hit at 10 is taken, a second at 10 is ignored and one at 7 replaces
      // it.
      if (d > best_ || (out.object && d == best_)) return;
      best_ = d;
      out = RayHitRecord{d, o, child, n};
    });
  };
  Walk(leaf);
  return out.object != nullptr;
}

// Appends to out without clearing it, in the order of the walk and not by distance. A compound can
// add several records, one per child hit.
void RayCaster::All(std::vector<RayHitRecord>& out) {
  auto leaf = [&](const btBroadphaseProxy* proxy) {
    if (!filter_.Accept(proxy)) return;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    TestObject(o, length_, [&](float d, int child, const btVector3& n) { out.push_back(RayHitRecord{d, o, child, n}); });
  };
  Walk(leaf);
}

}  // namespace sniper
