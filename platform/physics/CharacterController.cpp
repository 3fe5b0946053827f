/*
 * Moves an upright capsule through the physics world by sweeping it rather than simulating forces.
 * Move syncs the world, pushes the capsule out of overlaps, then tries the motion as lift, slide
 * and drop, and tries again without the step when the ledge it landed on is refused. Mover runs
 * the Bullet queries, and its callbacks share one filter so that sweeps, ground ray and overlap
 * tests agree on what blocks. Finish writes the outcome to the transform, the collision object and
 * the public fields. SimpleMove adds gravity on top of Move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace sniper {

namespace {

// Bounds the wall slides of one attempt; motion still left after the last is dropped.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kMinSkin = 0.005f;  // metres: closer than this a sweep may miss what it starts against

// The other fields mean something only when hit is true.
struct SweepHit {
  bool hit = false;
  float distance = 0;   // along the sweep, metres
  Vec3 normal{0, 0, 0};
  Vec3 point{0, 0, 0};  // where the capsule touched
};

// Sweeps and overlap tests of one controller's capsule against what blocks it.
class Mover {
 public:
  // The downcast needs a record with a convex shape; Move checks that the record is in controller
  // mode before it builds a Mover.
  Mover(PhysicsWorld& w, ColliderRecord* self) : w_(w), self_(self) {
    shape_ = static_cast<btConvexShape*>(self->shape.get());
  }

  // Sweeps the capsule unrotated. dir must have unit length, because the hit fraction is scaled by
  // length alone: 0.25 of a 0.4 m sweep is 0.1 m. A length of zero or less reports no hit.
  SweepHit Cast(const Vec3& from, const Vec3& dir, float length) const {
    SweepHit out;
    if (length <= 0) return out;
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(from + dir * length));
    Callback cb(w_, self_, ToBt(dir));
    w_.world.convexSweepTest(shape_, a, b, cb);
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.distance = cb.m_closestHitFraction * length;
    out.normal = ToVec(cb.m_hitNormalWorld.safeNormalize());
    out.point = ToVec(cb.m_hitPointWorld);
    return out;
  }

  // A ray against what blocks the capsule.
  void RayDown(const btVector3& from, const btVector3& to, btCollisionWorld::ClosestRayResultCallback& out) const {
    // The filtering callback does the work and its fields are copied to the caller's plain one,
    // whose hasHit depends on the copied collision object.
    RayCallback cb(w_, self_, from, to);
    w_.world.rayTest(from, to, cb);
    out.m_closestHitFraction = cb.m_closestHitFraction;
    out.m_collisionObject = cb.m_collisionObject;
    out.m_hitNormalWorld = cb.m_hitNormalWorld;
    out.m_hitPointWorld = cb.m_hitPointWorld;
  }

  // Pushes the capsule centre out of whatever it overlaps. True when it had to.
  bool Recover(Vec3& centre) const {
    // Each pass puts the controller's own collision object at the trial centre, finds the deepest
    // contact and pushes out along its normal by the depth plus 1 mm: 0.02 m deep moves 0.021 m.
    // Leaving one surface can press into another, hence several passes. The object stays at the
    // last tested place until Finish sets it.
    bool moved = false;
    for (int i = 0; i < kRecoverIterations; ++i) {
      btCollisionObject* obj = self_->object3d.get();
      obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
      Penetration cb(w_, self_);
      w_.world.contactTest(obj, cb);
      if (cb.depth <= 0) break;
      centre += cb.push * (cb.depth + 0.001f);
      moved = true;
    }
    return moved;
  }

 private:
  // Decides per hit, once the child index is known, which collider was struck; an object with no
  // record there does not block.
  static bool Blocks(PhysicsWorld& w, ColliderRecord* self, const btCollisionObject* o, int child) {
    if (o == self->object3d.get()) return false;
    ColliderRecord* c = w.ColliderAt(o, child);
    return c && w.ControllerBlocks(self, c);
  }
  // Coarse test made before any shape work: drops the controller itself, objects without contact
  // response and groups outside the mask of the controller's layer.
  static bool Candidate(PhysicsWorld& w, ColliderRecord* self, const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o == self->object3d.get()) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return (p->m_collisionFilterGroup & static_cast<int>(w.collides[static_cast<size_t>(self->layer)])) != 0;
  }

  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    PhysicsWorld& w;
    ColliderRecord* self;
    btVector3 dir;
    Callback(PhysicsWorld& world, ColliderRecord* s, const btVector3& d)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), w(world), self(s), dir(d) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return Candidate(w, self, p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      // Returning the current closest fraction leaves the sweep unchanged, so a rejected hit
      // cannot hide a farther one that blocks.
      if (!Blocks(w, self, r.m_hitCollisionObject, child)) return m_closestHitFraction;
      // dir is in world space, so a local normal must be rotated before the two are compared.
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Surfaces we move away from do not stop us.
      if (n.dot(dir) >= 0) return m_closestHitFraction;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  };

  struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    PhysicsWorld& w;
    ColliderRecord* self;
    RayCallback(PhysicsWorld& world, ColliderRecord* s, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), w(world), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return Candidate(w, self, p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      if (!Blocks(w, self, r.m_collisionObject, child)) return m_closestHitFraction;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  };

  struct Penetration : btCollisionWorld::ContactResultCallback {
    PhysicsWorld& w;
    ColliderRecord* self;
    float depth = 0;
    Vec3 push{0, 0, 0};
    Penetration(PhysicsWorld& world, ColliderRecord* s) : w(world), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return Candidate(w, self, p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // The controller can be either object of the pair, and both the other side's child index and
      // the sign of the push depend on which.
      bool selfFirst = w0->getCollisionObject() == self->object3d.get();
      const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      if (!Blocks(w, self, other, selfFirst ? i1 : i0)) return 0;
      float d = -cp.getDistance();
      // Keeps the deepest contact. depth starts at 0, so points that merely touch or are still
      // apart do not count.
      if (d <= depth) return 0;
      // The normal on B points from B towards A.
      Vec3 n = ToVec(cp.m_normalWorldOnB);
      depth = d;
      push = selfFirst ? n : -n;
      return 0;
    }
  };

  PhysicsWorld& w_;
  ColliderRecord* self_;
  btConvexShape* shape_;
};

}  // namespace

// The axis is fixed to 1 (Y), in line with the unrotated sweeps.
bool CharacterController::Geometry(const Vec3& lossyScale, ColliderGeometry& out) const {
  return CapsuleGeometry(center, radius, height, 1, lossyScale, out);
}

// The flag is cleared before the base class registers the collider, so it never joins the world as
// a trigger.
void CharacterController::OnEnable() {
  isTrigger = false;
  Collider::OnEnable();
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  PhysicsSystem& ps = PhysicsSystem::Get();
  // Syncs before the position and the record are read, since both feed the sweeps.
  ps.SyncForQuery();
  Transform* t = transform();
  Vec3 start = t->position();
  collisionFlags = CollisionFlags::None;
  auto* rec = static_cast<ColliderRecord*>(physicsRecord());
  float dt = Time::deltaTime();
  if (glm::length(motion) < minMoveDistance) {
    // isGrounded keeps its last value here, so a controller resting on the ground stays grounded
    // when a tiny fall is skipped.
    velocity = Vec3(0);
    return collisionFlags;
  }
  if (!rec || !rec->object3d || rec->mode != ColliderRecord::Mode::Controller) {
    // Not in the world (disabled): nothing to collide with.
    t->SetPosition(start + motion);
    velocity = dt > 0 ? motion / dt : Vec3(0);
    isGrounded = false;
    return collisionFlags;
  }
  PhysicsWorld& w = ps.state();
  Mover mover(w, rec);
  const Vec3 offset = rec->geometry.offset;
  const float skin = std::max(skinWidth, kMinSkin);
  // Compared with the Y part of a unit ground normal: a 45 degree limit gives about 0.707, and
  // flatter ground has a larger Y.
  const float walkable = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);

  // These values all shape the result of the sweeps below, so a new setting that affects them
  // belongs in the request too.
  MoveCache::Request request;
  request.start = start;
  request.motion = motion;
  request.skin = skin;
  request.walkable = walkable;
  request.stepOffset = stepOffset;
  request.offset = offset;
  request.radius = rec->geometry.radius;
  request.halfHeight = rec->geometry.halfHeight;
  request.layer = rec->layer;
  request.shape = rec->shape.get();
  MoveCache& cache = w.MoveCacheOf(rec);
  MoveCache::Result known;
  // A known result skips the sweeps but still goes through Finish, so the velocity is worked out
  // with this frame's dt.
  if (cache.Find(w, rec, request, known)) {
    Finish(w, rec, start, known.end, known.flags, dt);
    return collisionFlags;
  }

  Vec3 pos = start + offset;
  mover.Recover(pos);
  // Both attempts start from this recovered centre, so a refused step leaves no trace in the
  // second one.
  const Vec3 base = pos;

  Vec3 horizontal(motion.x, 0, motion.z);
  float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);

  // One attempt: lift by `step`, slide sideways, come down again.
  auto attempt = [&](float step, Vec3& p, CollisionFlags& flags, Vec3& groundNormal, Vec3& groundPoint) {
    // Resets every output first, because a second attempt reuses the caller's variables. The
    // ground point starts at minus infinity, meaning no ground found.
    flags = CollisionFlags::None;
    groundNormal = Vec3(0);
    groundPoint = Vec3(0, -INFINITY, 0);
    p = base;
    float lifted = 0;
    float lift = up + step;
    if (lift > 0) {
      SweepHit h = mover.Cast(p, Vec3(0, 1, 0), lift + skin);
      // Stops a skin short of the ceiling: a hit at 0.25 m with a skin of 0.08 m allows 0.17 m.
      lifted = h.hit ? std::clamp(h.distance - skin, 0.0f, lift) : lift;
      // Only a shortened upward motion counts as touching above; a step lift cut short by a low
      // ceiling does not.
      if (h.hit && up > 0 && lifted < up) flags |= CollisionFlags::Above;
      p.y += lifted;
    }
    Vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = glm::length(remaining);
      if (len < 1e-6f) break;
      Vec3 dir = remaining / len;
      // Looks a skin farther than the motion, so a wall just past the end still keeps its
      // distance.
      SweepHit h = mover.Cast(p, dir, len + skin);
      if (!h.hit) {
        p += remaining;
        break;
      }
      float travel = std::clamp(h.distance - skin, 0.0f, len);
      p += dir * travel;
      flags |= CollisionFlags::Sides;
      // Slide along walls horizontally; climbing is the step's business.
      Vec3 n(h.normal.x, 0, h.normal.z);
      float nl = glm::length(n);
      // A nearly vertical normal gives no horizontal direction to slide along, so sideways motion
      // ends here.
      if (nl < 1e-3f) break;
      n /= nl;
      Vec3 left = remaining - dir * travel;
      // Removes the part that runs into the wall: (0.3, 0, 0.4) left against normal (-1, 0, 0)
      // becomes (0, 0, 0.4).
      remaining = left - n * glm::dot(left, n);
      // Stops once the slide no longer makes headway along the requested direction, as in a
      // corner, instead of bouncing back.
      if (glm::dot(remaining, horizontal) <= 0) break;
    }
    // Takes back the lift beyond the requested rise, then adds the fall: lifted 0.22 with up 0 and
    // down 0.05 drops 0.27.
    float drop = std::max(0.0f, lifted - up) + down;
    if (drop > 0) {
      SweepHit h = mover.Cast(p, Vec3(0, -1, 0), drop + skin);
      if (h.hit) {
        p.y -= std::clamp(h.distance - skin, 0.0f, drop);
        // The surface stops the drop either way, but counts as ground only if its normal points
        // upwards.
        if (h.normal.y > 1e-3f) {
          flags |= CollisionFlags::Below;
          groundNormal = h.normal;
          groundPoint = h.point;
        }
      } else {
        p.y -= drop;
      }
    }
  };

  // The capsule already floats skinWidth above the ground, so the lift that
  // clears a ledge of stepOffset is that much less.
  float lift = std::max(0.0f, stepOffset - skin);
  // A step needs sideways motion and no rise, so a jump is not helped up ledges. With the defaults
  // the lift is 0.3 - 0.08 = 0.22 m.
  bool stepping = lift > 0 && glm::length(horizontal) > 1e-6f && motion.y <= 0;
  Vec3 pos2;
  CollisionFlags flags;
  Vec3 ground, groundPoint;
  attempt(stepping ? lift : 0.0f, pos2, flags, ground, groundPoint);
  if (stepping && HasFlag(flags, CollisionFlags::Below) && pos2.y > base.y + motion.y + 1e-4f) {
    // Came down on something higher than where it started: a ledge it may
    // climb only if that is no higher than stepOffset above its old ground...
    float oldGround = base.y - rec->geometry.halfHeight - rec->geometry.radius - skin;
    // Level ground that merely stops a fall gets here too and passes, as its contact lies at about
    // the old ground height.
    bool allowed = groundPoint.y - oldGround <= stepOffset + 1e-3f;
    // ...and the ground there is walkable. A ledge's edge under the round
    // bottom looks steep, so the ground below the capsule's axis decides.
    if (allowed && ground.y < walkable) {
      // The ray starts at the capsule's centre and reaches a step and a skin below its bottom: 1 +
      // 0.3 + 0.08 = 1.38 m for the default sizes at scale 1.
      float bottom = rec->geometry.halfHeight + rec->geometry.radius;
      btVector3 from = ToBt(pos2), to = ToBt(pos2 - Vec3(0, bottom + stepOffset + skin, 0));
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      mover.RayDown(from, to, ray);
      allowed = ray.hasHit() && ray.m_hitNormalWorld.y() >= walkable;
    }
    // Starts over from base without the lift, so the ledge now acts as a wall.
    if (!allowed) attempt(0.0f, pos2, flags, ground, groundPoint);
  }
  pos = pos2;

  // The sweeps track the capsule's centre; the transform's position lies offset away from it.
  const Vec3 end = pos - offset;
  Finish(w, rec, start, end, flags, dt);
  // The next move starts where this one ended: it can be the same move only
  // when this one ended where it started.
  if (end == start) {
    // Everything the attempts looked at lies within this of the capsule's box
    // at the start: the push out, twice the motion and the step, and the skin.
    const float reach = glm::length(base - (start + offset)) +
                        2.0f * (glm::length(motion) + std::max(stepOffset, 0.0f) + skin) + 0.1f;
    // reach tells the cache how far around the start the result depends on the world.
    cache.Store(w, rec, request, reach, MoveCache::Result{end, flags});
  } else {
    cache.Clear();
  }
  return collisionFlags;
}

// The transform is set first because the record's pose is read back from it. The collision object
// and its bounding box follow, so later queries find the capsule in its new place. Velocity comes
// from the distance covered, not the one asked for: 0.04 m in 0.02 s is 2 m/s, and a dt of zero
// gives zero.
void CharacterController::Finish(PhysicsWorld& w, ColliderRecord* rec, const Vec3& start, const Vec3& end,
                                 CollisionFlags flags, float dt) {
  Transform* t = transform();
  t->SetPosition(end);
  rec->pose = w.Guarded(gameObject(), WorldPose(t), rec->pose);
  rec->object3d->setWorldTransform(w.StandaloneTransform(rec, rec->pose));
  w.UpdateAabb(rec->object3d.get());
  collisionFlags = flags;
  isGrounded = HasFlag(flags, CollisionFlags::Below);
  velocity = dt > 0 ? (end - start) / dt : Vec3(0);
}

// Fall speed builds up over calls and becomes a distance through dt: with gravity -9.81 and dt
// 0.02 the first call adds 0.1962 m/s and falls about 0.0039 m. Landing clears it, so the next
// fall starts from rest.
bool CharacterController::SimpleMove(const Vec3& speed) {
  float dt = Time::deltaTime();
  fallSpeed_ += -Physics::gravity().y * dt;
  Move(Vec3(speed.x * dt, -fallSpeed_ * dt, speed.z * dt));
  if (isGrounded) fallSpeed_ = 0;
  return isGrounded;
}

// Registers the settings only; the results of the last move and the fall speed are left out.
void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
  t.Base<Collider>()
      .Field("height", &CharacterController::height)
      .Field("radius", &CharacterController::radius)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("minMoveDistance", &CharacterController::minMoveDistance)
      .Field("detectCollisions", &CharacterController::detectCollisions);
}

SNIPER_COMPONENT(CharacterController)

}  // namespace sniper
