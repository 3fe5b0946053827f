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

namespace {

// Objects added in one go (a scene, a batch of prefabs) for which the
// broadphase trees are rebuilt at once.
constexpr int kOptimizeAfter = 64;
// Leaves of each tree reinserted per step while changes of play are owed.
constexpr int kPassesPerStep = 8;

}  // namespace

// ---- poses from play ------------------------------------------------------

bool PhysicsWorld::Fits(const Vec3& v, float bound) {
  return std::fabs(v.x) <= bound && std::fabs(v.y) <= bound && std::fabs(v.z) <= bound;  // false for NaN
}

bool PhysicsWorld::PoseFits(const Pose& p) {
  const Quat& q = p.rotation;
  return Fits(p.position, kMaxPoseCoordinate) && Fits(p.scale, kMaxPoseScale) && std::isfinite(q.x) &&
         std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && glm::dot(q, q) > 1e-12f;
}

const Pose& PhysicsWorld::Guarded(const GameObject* object, const Pose& pose, const Pose& lastGood) {
  if (PoseFits(pose)) return pose;
  ReportUnfit(object, "pose", pose.position);
  return lastGood;
}

void PhysicsWorld::ReportUnfit(const GameObject* object, const char* what, const Vec3& value) {
  const ObjectId id = object ? object->id() : ObjectId{};
  if (!unfitReported.insert(static_cast<uint64_t>(id.index) << 32 | id.generation).second) return;
  Log::Error(Str("Physics: '", object ? object->Path() : std::string("?"), "' has a non-finite or far-off ", what,
                 " (", value.x, ", ", value.y, ", ", value.z, "); physics keeps its last good one"));
}

// ---- sync ------------------------------------------------------------------

void PhysicsWorld::SyncStructure() {
  for (int round = 0; round < 4 && structureDirty; ++round) {
    structureDirty = false;
    if (bodyOrderDirty) SortBodies();
    for (auto& b : bodies)
      if (!b->body) b->shapeDirty = true;
    // Bodies first, so that their pivots are known to the colliders joining them.
    for (BodyRecord* b : bodyOrder)
      if (!b->body) SetBodyPose(b, Guarded(b->object, WorldPose(b->object->transform()), b->pose));
    bool all = attachAll;
    attachAll = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColliderRecord* c = colliders[i].get();
      if (c->needsAttach || !c->attached || (all && ResolveMayChange(c))) Resolve(c);
    }
    if (all) addedBodies.clear();
    for (BodyRecord* b : bodyOrder)
      if (b->shapeDirty) RebuildBody(b);
    BuildJoints();
  }
  OptimizeTrees();
}

void PhysicsWorld::OptimizeTrees() {
  // A scene's worth of objects inserted one by one leaves lopsided trees;
  // rebuilt from the top they make every cast cheaper. Only for a load's
  // worth of objects, whose frame is long anyway: rebuilding both trees costs
  // 1 to 10 ms, a spike no frame of play may have.
  if (addedSinceOptimize >= kOptimizeAfter) {
    broadphase.optimize();
    owedPasses = 0;
    fixedLeavesAtOptimize = broadphase.m_sets[1].m_leaves;
  } else {
    owedPasses += addedSinceOptimize;
  }
  addedSinceOptimize = 0;
}

void PhysicsWorld::TuneTrees() {
  // What play changes (an object added now and then, moving objects passing
  // between the tree of still ones and the tree of moving ones) is paid for
  // a few leaves per step: each tree reinserts up to kPassesPerStep leaves
  // while changes are owed, on top of Bullet's own pass per step.
  const int fixedLeaves = broadphase.m_sets[1].m_leaves;
  owedPasses += std::abs(fixedLeaves - fixedLeavesAtOptimize);
  fixedLeavesAtOptimize = fixedLeaves;
  if (owedPasses <= 0) return;
  const int passes = std::min(owedPasses, kPassesPerStep);
  broadphase.m_sets[0].optimizeIncremental(passes);
  broadphase.m_sets[1].optimizeIncremental(passes);
  owedPasses -= passes;
}

void PhysicsWorld::RescanBody(BodyRecord* b) {
  const Transform* t = b->transform;
  b->clean = true;
  if (t->parent() != b->parent) {
    // Reparented: the order of write-back and who owns which collider may change.
    b->parent = t->parent();
    bodyOrderDirty = true;
    attachAll = true;
    structureDirty = true;
  }
  const Pose computed = WorldPose(t);
  const Pose& p = Guarded(b->object, computed, b->pose);
  if (p.position == b->pose.position && p.rotation == b->pose.rotation) return;
  b->pose = p;
  // Its child shapes are placed relative to its pivot.
  for (ColliderRecord* c : b->children) Pend(c);
  if (!b->body) return;
  btTransform bt = ToBt(p.position, p.rotation) * Offset(b->com);
  b->body->setWorldTransform(bt);
  if (!b->kinematic) {
    // Placed, not pushed: a kinematic body gets its velocity from the move instead.
    b->body->setInterpolationWorldTransform(bt);
    b->body->activate(true);
  } else {
    MarkSaveDue(b);
  }
  b->written = bt;
  if (b->inWorld) UpdateAabb(b->body.get());
  UpdateFollowers(b);
}

void PhysicsWorld::RescanCollider(ColliderRecord* c) {
  const Transform* t = c->transform;
  const bool edited = c->edited;
  c->edited = false;
  const bool wasClean = c->clean;
  c->clean = false;
  Collider* comp = c->component;
  if (t->parent() != c->parent) {
    c->needsAttach = true;
    structureDirty = true;
    bodyOrderDirty = true;
    return;
  }
  bool trigger = !c->controller && comp->isTrigger;
  if (trigger != c->trigger) {
    // May move between a body's compound and a follower of its own.
    c->needsAttach = true;
    Detach(c);
    structureDirty = true;
    return;
  }
  if (c->controller) {
    bool detect = static_cast<CharacterController*>(comp)->detectCollisions;
    if (detect != c->detect) {
      c->detect = detect;
      if (c->inWorld) RefreshFilter(c->object3d.get());
    }
  }
  const Pose worldPose = WorldPose(t);
  if (!PoseFits(worldPose)) {
    ReportUnfit(c->object, "pose", worldPose.position);
    c->clean = true;  // stays where it was; looked at again when its transform moves
    return;
  }
  Pose pose = c->mode == ColliderRecord::Mode::Child ? RelativePose(c, worldPose) : worldPose;
  auto clean = [&] { c->clean = true; };
  // A clean record's shape was built from the fields it copied, at the scale
  // of its pose: with both the same, so is the shape.
  bool same = wasClean && !edited && pose.scale == c->pose.scale;
  ColliderGeometry g;
  bool ok = c->hasShape;
  if (!same) {
    ok = comp->Geometry(pose.scale, g);
    same = ok == c->hasShape && (!ok || g == c->geometry);
  }
  if (!same) {
    if (c->mode == ColliderRecord::Mode::Child) {
      c->pose = pose;
      c->body->shapeDirty = true;
      structureDirty = true;
    } else if (c->body && (g.shape == ColliderShape::Mesh && !g.convex) !=
                              (c->geometry.shape == ColliderShape::Mesh && !c->geometry.convex)) {
      Detach(c);
      c->needsAttach = true;
      structureDirty = true;
    } else {
      if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
      RemoveStandalone(c);
      c->pose = pose;
      c->layer = c->object->layer();  // the new object joins with the layer it has now
      BuildShape(c, pose.scale);
      AddStandalone(c);
      if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
      clean();
      return;
    }
    c->layer = c->object->layer();
    return;
  }
  int layer = c->object->layer();
  if (layer != c->layer) {
    c->layer = layer;
    if (btCollisionObject* o = ObjectOf(c)) RefreshFilter(o);
  }
  clean();
  if (pose.SameAs(c->pose)) return;
  c->pose = pose;
  if (c->mode == ColliderRecord::Mode::Child) {
    BodyRecord* b = c->body;
    if (b->compound && c->child >= 0) {
      b->compound->updateChildTransform(c->child, ChildTransform(c), true);
          if (b->inWorld) UpdateAabb(b->body.get());
      if (!b->kinematic) b->body->activate(true);
    }
    return;
  }
  if (!c->object3d) return;
  if (c->mode == ColliderRecord::Mode::Static) WakeAround(c->object3d.get());
  c->object3d->setWorldTransform(StandaloneTransform(c, c->pose));
  if (c->inWorld) UpdateAabb(c->object3d.get());
  if (c->mode == ColliderRecord::Mode::Static) WakeAround(c->object3d.get());
}

void PhysicsWorld::TakeChanges() {
  if (!Transform::AnyChanged()) return;
  Transform::TakeChanged(changed);
  for (const Transform* t : changed) {
    if (!t) continue;
    auto it = watched.find(t);
    if (it == watched.end()) continue;
    if (BodyRecord* b = it->second.body) Pend(b);
    for (ColliderRecord* c : it->second.colliders) {
      c->chainMoved = true;
      Pend(c);
    }
  }
  changed.clear();
}

void PhysicsWorld::ScanPending() {
  // Bodies first, parents before children (their child shapes are placed
  // relative to them), then colliders; each in the order of their lists,
  // whatever order they changed in, so that Bullet hears of the changes in
  // the same order from run to run.
  if (bodyOrderDirty) SortBodies();
  scanBodies.swap(pendingBodies);
  std::sort(scanBodies.begin(), scanBodies.end(), [](const BodyRecord* a, const BodyRecord* b) { return a->order < b->order; });
  // A record looked at again may have changed what a cached move met (its
  // box before and after): those caches go. Moves alone also show in what
  // the cache compares; a new shape or filter may not.
  const bool caching = !cachingMoves.empty();
  for (BodyRecord* b : scanBodies) {
    b->pending = false;
    if (caching) DropMoveCachesMeeting(b->body.get());
    RescanBody(b);
    if (caching) DropMoveCachesMeeting(b->body.get());
  }
  scanBodies.clear();
  scanColliders.swap(pendingColliders);
  std::sort(scanColliders.begin(), scanColliders.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->index < b->index; });
  for (ColliderRecord* c : scanColliders) {
    c->pending = false;
    if (!c->attached) continue;  // looked at again once attached
    if (caching) DropMoveCachesMeeting(ObjectOf(c));
    RescanCollider(c);
    if (caching) DropMoveCachesMeeting(ObjectOf(c));
    // Left for the structure to settle (a new parent, a trigger turned solid): looked at again after it.
    if (!c->clean) Pend(c);
  }
  scanColliders.clear();
}

void PhysicsWorld::Sync() {
  // A look may change the structure, and settling it may leave records to
  // look at again: a few rounds, and anything still left waits for the next sync.
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    if (structureDirty) SyncStructure();
    TakeChanges();
    if (pendingBodies.empty() && pendingColliders.empty()) break;
    ScanPending();
  }
  if (structureDirty) SyncStructure();
}

}  // namespace sniper
