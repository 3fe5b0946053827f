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

// Objects added before the broadphase trees are rebuilt.
constexpr int kOptimizeAfter = 64;

}  // namespace

// ---- sync ------------------------------------------------------------------

void PhysicsWorld::SyncStructure() {
  for (int round = 0; round < 4 && structureDirty; ++round) {
    structureDirty = false;
    if (bodyOrderDirty) SortBodies();
    for (auto& b : bodies)
      if (!b->body) b->shapeDirty = true;
    // Bodies first, so that their pivots are known to the colliders joining them.
    for (BodyRecord* b : bodyOrder)
      if (!b->body) SetBodyPose(b, WorldPose(b->object->transform()));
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
  // A scene's worth of objects inserted one by one (or moving into the tree of
  // still ones a few steps later) leaves lopsided trees; rebuilt from the top
  // they make every cast cheaper.
  int fixedLeaves = broadphase.m_sets[1].m_leaves;
  if (addedSinceOptimize >= kOptimizeAfter || std::abs(fixedLeaves - fixedLeavesAtOptimize) >= kOptimizeAfter) {
    broadphase.optimize();
    addedSinceOptimize = 0;
    fixedLeavesAtOptimize = fixedLeaves;
  }
}

void PhysicsWorld::ScanBody(BodyRecord* b) {
  uint64_t stamp = ChainStampOf(b->transform);
  // Nothing on its chain has changed since the last scan and nothing else
  // has touched the record: that scan's answer still holds.
  if (b->clean && stamp <= b->scannedAt) return;
  RescanBody(b, stamp);
}

void PhysicsWorld::RescanBody(BodyRecord* b, uint64_t stamp) {
  const Transform* t = b->transform;
  b->clean = true;
  if (t->parent() != b->parent) {
    // Reparented: the order of write-back and who owns which collider may change.
    b->parent = t->parent();
    bodyOrderDirty = true;
    attachAll = true;
    structureDirty = true;
  }
  const Pose& p = CachedWorldPose(b->scannedAt, b->scannedPose, t, stamp);
  if (p.position == b->pose.position && p.rotation == b->pose.rotation) return;
  b->pose = p;
  ++b->poseVersion;
  MarkMoved(b);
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

void PhysicsWorld::ScanCollider(ColliderRecord* c, bool noMoves, bool noLayers) {
  if (!c->attached) return;
  const bool edited = c->FieldsEdited();
  // The scan reads the chain's transforms, the shape fields, the layer and,
  // for a child placed relative to its body, the body's pose: with none of
  // them changed since a scan that left the record clean it would change
  // nothing. With no transform or layer changed anywhere since the last full
  // scan, which left every clean record within its stamp, those reads are spared.
  if (c->clean && !edited && (noLayers || c->object->layer() == c->layer) &&
      (c->mode != ColliderRecord::Mode::Child || c->onBodyObject || c->bodyPoseSeen == c->body->poseVersion)) {
    if (noMoves) return;
    const uint64_t stamp = ChainStampOf(c->transform);
    if (stamp <= c->scannedAt) return;
    RescanCollider(c, stamp, edited);
    return;
  }
  RescanCollider(c, ChainStampOf(c->transform), edited);
}

void PhysicsWorld::RescanCollider(ColliderRecord* c, uint64_t stamp, bool edited) {
  const Transform* t = c->transform;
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
  // A shape on its body's own object has the body's world pose, found by the
  // body's scan just before.
  BodyRecord* owner = c->onBodyObject ? c->body : nullptr;
  if (owner && owner->scannedAt >= stamp && stamp > c->scannedAt) {
    c->scannedPose = owner->scannedPose;
    c->scannedAt = owner->scannedAt;
  }
  const Pose& worldPose = CachedWorldPose(c->scannedAt, c->scannedPose, t, stamp);
  Pose pose = c->mode == ColliderRecord::Mode::Child ? RelativePose(c, worldPose) : worldPose;
  auto clean = [&] {
    c->TakeSnapshot();
    if (c->body) c->bodyPoseSeen = c->body->poseVersion;
    c->clean = true;
  };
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
    MarkMoved(c);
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
    MarkMoved(c);
  }
  clean();
  if (pose.SameAs(c->pose)) return;
  c->pose = pose;
  MarkMoved(c);
  if (c->mode == ColliderRecord::Mode::Child) {
    BodyRecord* b = c->body;
    if (b->compound && c->child >= 0) {
      b->compound->updateChildTransform(c->child, ChildTransform(c), true);
      ++blockersSerial;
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

void PhysicsWorld::Sync(bool full) {
  const TimeState& time = Time::State();
  bool newPhase = time.frameCount != scanFrame || steps != scanStep || time.inFixedStep != scanInFixed;
  if (structureDirty) SyncStructure();
  const uint64_t counter = Transform::ChangeCounter();
  if (full || newPhase) {
    ++scanSerial;
    scanFrame = time.frameCount;
    scanStep = steps;
    scanInFixed = time.inFixedStep;
    if (bodyOrderDirty) SortBodies();
    // No transform changed and no body record was touched since every body
    // was last scanned: none can have moved.
    if (bodyTouched || counter != bodiesScannedAt) {
      bodyTouched = hotBodyTouched = false;
      for (BodyRecord* b : bodyOrder) ScanBody(b);
      bodiesScannedAt = hotBodiesScannedAt = counter;
    }
    const uint64_t layers = GameObject::LayerChangeCounter();
    const bool noMoves = counter == collidersScannedAt, noLayers = layers == layersScannedAt;
    for (size_t i = 0; i < colliders.size(); ++i) ScanCollider(colliders[i].get(), noMoves, noLayers);
    collidersScannedAt = Transform::ChangeCounter();
    layersScannedAt = layers;
    PruneHot();
  } else if (!hot.empty()) {
    // Bodies first: children of a body are placed relative to its pivot. The
    // hot bodies are those of the last scan and new ones, which count as touched.
    if (hotBodyTouched || counter != hotBodiesScannedAt) {
      hotBodyTouched = false;
      for (size_t i = 0; i < hot.size(); ++i)
        if (hot[i]->kind == RecordBase::Kind::Body) ScanBody(static_cast<BodyRecord*>(hot[i]));
      hotBodiesScannedAt = counter;
    }
    for (size_t i = 0; i < hot.size(); ++i)
      if (hot[i]->kind == RecordBase::Kind::Collider) ScanCollider(static_cast<ColliderRecord*>(hot[i]), false, false);
  }
  if (structureDirty) SyncStructure();
}

}  // namespace sniper
