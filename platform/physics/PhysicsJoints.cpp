/*
 * Keeps a Bullet constraint for each joint record and rebuilds it when its settings or connected
 * body change. BuildJoints goes through all records, lets DropJoint discard outdated constraints
 * and calls BuildJoint wherever none exists. The joint frames are measured once, relative to the
 * two bodies, and survive a rebuild so that the rest pose does not drift to wherever the bodies
 * are at that moment. Each built joint is also listed in its body records, and DropJoint takes it
 * out again.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/CollisionMeshShapes.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"

namespace sniper {

// ---- joints ----------------------------------------------------------------

namespace {

// A snapshot of the fields whose change forces a rebuild, compared for exact equality in
// BuildJoints. Slots 1 to 4 stay zero for a joint without character limits. Anchor and axes are
// left out because they only matter when the frames are first measured.
std::array<float, 6> JointSettings(const JointRecord* r) {
  const Joint* j = r->component;
  std::array<float, 6> s{};
  s[0] = j->enableCollision ? 1.0f : 0.0f;
  if (const CharacterJoint* cj = r->character) {
    s[1] = cj->lowTwistLimit.limit;
    s[2] = cj->highTwistLimit.limit;
    s[3] = cj->swing1Limit.limit;
    s[4] = cj->swing2Limit.limit;
  }
  return s;
}

// Builds a right-handed orthonormal basis with the twist axis as x and the swing axis, made
// perpendicular to it, as y. Axis (1,0,0) with swing (1,1,0) gives y = (0,1,0) and z = (0,0,1). A
// near-zero axis falls back to (1,0,0).
btMatrix3x3 JointBasis(const Vec3& axisWorld, const Vec3& swingWorld) {
  Vec3 x = glm::length(axisWorld) > 1e-6f ? glm::normalize(axisWorld) : Vec3(1, 0, 0);
  Vec3 y = swingWorld - x * glm::dot(swingWorld, x);
  if (glm::length(y) < 1e-4f) {
    // The swing axis is parallel to x or zero, so another one is picked. The 0.9 test keeps that
    // choice from being nearly parallel too: for x = (0,1,0) it takes (0,0,1).
    y = std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    y = y - x * glm::dot(y, x);
  }
  y = glm::normalize(y);
  Vec3 z = glm::cross(x, y);
  // btMatrix3x3 takes its values row by row, so this order puts x, y and z in the columns.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

void PhysicsWorld::DropJoint(JointRecord* j) {
  if (j->constraint) {
    // The world keeps a plain pointer to the constraint, so it must be removed there before the
    // reset frees it.
    if (j->inWorld) world.removeConstraint(j->constraint.get());
    j->inWorld = false;
    j->constraint.reset();
  }
  // framesSet is left alone here, so a rebuilt joint keeps its frames unless the caller clears the
  // flag.
  for (BodyRecord* b : {j->a, j->b}) {
    if (!b) continue;
    auto it = std::find(b->joints.begin(), b->joints.end(), j);
    if (it != b->joints.end()) b->joints.erase(it);
  }
  j->a = j->b = nullptr;
  structureDirty = true;
}

void PhysicsWorld::BuildJoints() {
  for (auto& j : joints) {
    if (j->constraint) {
      // Changed fields rebuild the constraint; the frames stay as first made
      // unless the connected body changed.
      Joint* jc = j->component;
      if (jc->connectedBody.id() != j->connectedId) j->framesSet = false;
      if (!j->framesSet || JointSettings(j.get()) != j->settings) DropJoint(j.get());
    }
    // Also retries joints that could not be built earlier because a body was not yet in the world.
    if (!j->constraint) BuildJoint(j.get());
  }
}

void PhysicsWorld::BuildJoint(JointRecord* j) {
  Joint* jc = j->component;
  Rigidbody* own = jc->GetComponent<Rigidbody>();
  auto* a = own ? static_cast<BodyRecord*>(own->record_) : nullptr;
  if (!a || !a->body || !a->inWorld) return;
  Rigidbody* other = jc->connectedBody.Get();
  BodyRecord* b = nullptr;
  if (other) {
    b = static_cast<BodyRecord*>(other->record_);
    // The joint stays without a constraint until a later BuildJoints call finds both bodies ready.
    // A joint connected to its own body is never built.
    if (!b || !b->body || !b->inWorld || b == a) return;  // waits for the other body
  }
  if (!j->framesSet || jc->connectedBody.id() != j->connectedId) {
    Transform* t = a->object->transform();
    Vec3 anchorWorld = t->TransformPoint(jc->anchor);
    Quat rot = t->rotation();
    Vec3 swing = Vec3(0, 1, 0);
    if (CharacterJoint* cj = j->character) swing = cj->swingAxis;
    btTransform frameWorld(JointBasis(rot * jc->axis, rot * swing), ToBt(anchorWorld));
    j->frameA = ToBt(a->pose.position, a->pose.rotation).inverse() * frameWorld;
    // Both frames describe the same world frame, each seen from its own body. Without rotation, an
    // anchor at (0,3,0) is (0,1,0) for A at (0,2,0) and (0,-2,0) for B at (0,5,0). With no
    // connected body, B's frame is the world frame itself.
    j->frameB = b ? ToBt(b->pose.position, b->pose.rotation).inverse() * frameWorld : frameWorld;
    j->framesSet = true;
    j->connectedId = jc->connectedBody.id();
  }
  // Bullet measures constraint frames from the centre of mass, not the object's origin. The stored
  // frames remain origin-based, so a rebuild picks up the current centre of mass.
  btTransform frameA = Offset(a->com).inverse() * j->frameA;
  btTransform frameB = b ? Offset(b->com).inverse() * j->frameB : j->frameB;
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  j->settings = JointSettings(j);
  if (CharacterJoint* cj = j->character) {
    // Bullet's twist range is symmetric: turn B's frame to the middle of ours.
    float low = std::min(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
    float high = std::max(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
    // Limits of -20 and 70 degrees give a middle of 25 and a half range of 45, so Bullet's
    // symmetric -45..45 covers the same span. Taking min and max first allows swapped limits.
    float mid = 0.5f * (low + high) * Mathf::Deg2Rad;
    float halfTwist = std::clamp(0.5f * (high - low), 0.0f, 180.0f) * Mathf::Deg2Rad;
    frameB.setBasis(frameB.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
    auto cone = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, frameA, frameB);
    float swing1 = std::clamp(cj->swing1Limit.limit, 0.0f, 177.0f) * Mathf::Deg2Rad;
    float swing2 = std::clamp(cj->swing2Limit.limit, 0.0f, 177.0f) * Mathf::Deg2Rad;
    // Bullet swings about z first, then y; ours about the swing axis (y) first.
    cone->setLimit(swing2, swing1, halfTwist);
    j->constraint = std::move(cone);
  } else {
    j->constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, frameA, frameB);
  }
  // With no dynamic body at either end there is nothing to solve, so the constraint is kept but
  // not added to the world. DropJoint reads this flag to know whether to remove it.
  j->inWorld = !a->kinematic || (b && !b->kinematic);
  if (j->inWorld) world.addConstraint(j->constraint.get(), !jc->enableCollision);
  j->a = a;
  j->b = b;
  a->joints.push_back(j);
  if (b) b->joints.push_back(j);
}

}  // namespace sniper
