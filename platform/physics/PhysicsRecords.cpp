/*
 * Creates and destroys the records that tie collider, body and joint components to their Bullet
 * objects, and keeps the lists of records that need another look. Adding a record builds nothing
 * in Bullet: it sets dirty flags, and a later sync attaches colliders and builds bodies from them.
 * The lists hold raw pointers to records owned by unique_ptr, so removal takes a record off them
 * before freeing it.
 */
#include "platform/physics/PhysicsRecords.h"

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

// Composes from the root down; t must not be null. Scales multiply per axis, so shear from a
// rotated child under uneven scale is not kept. Without rotation, a parent at x = 1 with scale 2
// and a child at local x = 3 give 1 + 2 * 3 = 7.
Pose WorldPose(const Transform* t) {
  const Transform* chain[64];
  int n = 0;
  for (const Transform* p = t; p; p = p->parent()) {
    SNIPER_ASSERT(n < 64, "transform hierarchy deeper than 64");
    chain[n++] = p;
  }
  Pose pose;
  const Transform* root = chain[n - 1];
  pose.position = root->localPosition();
  pose.rotation = root->localRotation();
  pose.scale = root->localScale();
  for (int i = n - 2; i >= 0; --i) {
    const Transform* c = chain[i];
    pose.position = pose.position + pose.rotation * (pose.scale * c->localPosition());
    pose.rotation = pose.rotation * c->localRotation();
    pose.scale = pose.scale * c->localScale();
  }
  return pose;
}

// ---- registration ----------------------------------------------------------

void PhysicsWorld::Pend(BodyRecord* b) {
  // ScanPending clears the flag before it rescans, so a record can be queued again from within
  // that loop.
  if (b->pending) return;
  b->pending = true;
  pendingBodies.push_back(b);
}

void PhysicsWorld::Pend(ColliderRecord* c) {
  if (c->pending) return;
  c->pending = true;
  pendingColliders.push_back(c);
}

void PhysicsWorld::Unpend(RecordBase* r) {
  if (!r->pending) return;
  r->pending = false;
  auto drop = [r](auto& list) {
    auto it = std::find(list.begin(), list.end(), r);
    if (it != list.end()) list.erase(it);
  };
  if (r->kind == RecordBase::Kind::Body) {
    drop(pendingBodies);
  } else {
    drop(pendingColliders);
  }
}

void PhysicsWorld::Watch(const Transform* t, BodyRecord* b) {
  const_cast<Transform*>(t)->Watch();
  watched[t].body = b;
}

void PhysicsWorld::Watch(const Transform* t, ColliderRecord* c) {
  const_cast<Transform*>(t)->Watch();
  watched[t].colliders.push_back(c);
}

void PhysicsWorld::Unwatch(const Transform* t, const RecordBase* r) {
  const_cast<Transform*>(t)->Unwatch();
  auto it = watched.find(t);
  if (it == watched.end()) return;
  Watched& w = it->second;
  if (w.body == r) w.body = nullptr;
  w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), r), w.colliders.end());
  // Several records may share a transform; its entry stays until the last of them leaves.
  if (!w.body && w.colliders.empty()) watched.erase(it);
}

MoveCache& PhysicsWorld::MoveCacheOf(ColliderRecord* controller) {
  if (!controller->moveCache) {
    controller->moveCache = std::make_unique<MoveCache>();
    cachingMoves.push_back(controller);
  }
  return *controller->moveCache;
}

void PhysicsWorld::DropMoveCaches() {
  for (ColliderRecord* c : cachingMoves) c->moveCache->Clear();
}

// Tests the broadphase box, so an object without a proxy drops nothing. ScanPending calls this
// before and after a rescan to cover both the old box and the new one.
void PhysicsWorld::DropMoveCachesMeeting(const btCollisionObject* o) {
  const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr;
  if (!p) return;
  for (ColliderRecord* c : cachingMoves) c->moveCache->DropIfMeets(p->m_aabbMin, p->m_aabbMax);
}

// Records the pose without moving the Bullet body. Followers are not queued here; WriteBack
// updates them itself.
void PhysicsWorld::SetBodyPose(BodyRecord* b, const Pose& p) {
  b->pose = p;
  Unclean(b);
  // Its child shapes are placed relative to its pivot.
  for (ColliderRecord* c : b->children) Pend(c);
}

// A body moved each step goes from 2 to 1 at every save; once it stops, the next save takes it
// from 1 to 0 and off the list.
void PhysicsWorld::MarkSaveDue(BodyRecord* b) {
  // The save after a move gives the body that move's velocity; the one after
  // that, standing still, a velocity that every later save would repeat.
  b->savesDue = 2;
  if (!b->onSaveList) {
    b->onSaveList = true;
    saveList.push_back(b);
  }
}

namespace {
// Frees r in constant time but changes the list's order. Removing index 1 of 4 moves the record at
// 3 into slot 1 and sets its index to 1.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* r) {
  size_t i = r->index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}
}  // namespace

ColliderRecord* PhysicsWorld::AddCollider(Collider* c) {
  auto rec = std::make_unique<ColliderRecord>();
  ColliderRecord* r = rec.get();
  r->component = c;
  r->object = c->gameObject();
  r->transform = r->object->transform();
  r->controller = c->isController();
  r->meshShaped = dynamic_cast<MeshCollider*>(c) != nullptr;
  r->id = c->id();
  r->index = colliders.size();
  colliders.push_back(std::move(rec));
  structureDirty = true;
  Watch(r->transform, r);
  Pend(r);
  return r;
}

void PhysicsWorld::RemoveCollider(ColliderRecord* r) {
  Detach(r);
  DropPairsOf(r);
  if (r->ignoreCount) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
      uint64_t key = *it;
      // A key packs two collider id indices, 32 bits each, and this collider may be either half.
      // If its index is 5 and the halves are 5 and 9, collider 9 loses one from its ignoreCount.
      uint32_t lo = static_cast<uint32_t>(key & 0xFFFFFFFFu), hi = static_cast<uint32_t>(key >> 32);
      if (lo == r->id.index || hi == r->id.index) {
        uint32_t other = lo == r->id.index ? hi : lo;
        for (auto& c : colliders)
          if (c->id.index == other && c.get() != r && c->ignoreCount > 0) --c->ignoreCount;
        it = ignoredPairs.erase(it);
        DropMoveCaches();  // a rule a sweep read is gone
      } else {
        ++it;
      }
    }
  }
  Unpend(r);
  Unwatch(r->transform, r);
  if (r->moveCache) cachingMoves.erase(std::find(cachingMoves.begin(), cachingMoves.end(), r));
  SwapRemove(colliders, r);
}

BodyRecord* PhysicsWorld::AddBody(Rigidbody* rb) {
  auto rec = std::make_unique<BodyRecord>();
  BodyRecord* b = rec.get();
  b->component = rb;
  b->object = rb->gameObject();
  b->transform = b->object->transform();
  b->id = rb->id();
  b->index = bodies.size();
  bodies.push_back(std::move(rec));
  Unclean(b);
  bodyByObject[b->object] = b;
  if (addedBodies.size() <= kAddedBodiesListed) addedBodies.push_back(b->object);
  structureDirty = true;
  // Colliders attached earlier may belong to this body now, so the next structure sync considers
  // them again.
  attachAll = true;
  bodyOrderDirty = true;
  Watch(b->transform, b);
  return b;
}

void PhysicsWorld::RemoveBody(BodyRecord* b) {
  // A copy, so the loop does not depend on b->joints if DropJoint edits it. Joints go before the
  // body because Bullet constraints hold references to it.
  std::vector<JointRecord*> linked = b->joints;
  for (JointRecord* j : linked) DropJoint(j);
  // Its colliders find another body or become static at the next sync.
  std::vector<ColliderRecord*> attached = b->children;
  attached.insert(attached.end(), b->followers.begin(), b->followers.end());
  for (ColliderRecord* c : attached) {
    Detach(c);
    c->needsAttach = true;
  }
  if (b->inWorld) world.removeRigidBody(b->body.get());
  b->inWorld = false;
  if (auto s = std::find(simulated.begin(), simulated.end(), b); s != simulated.end()) simulated.erase(s);
  auto it = bodyByObject.find(b->object);
  // Another body on the same object may have taken over the entry; that one is kept.
  if (it != bodyByObject.end() && it->second == b) bodyByObject.erase(it);
  Unpend(b);
  Unwatch(b->transform, b);
  if (b->onSaveList) saveList.erase(std::find(saveList.begin(), saveList.end(), b));
  DropDueVelocity(b);
  // The order still holds b, which is freed below; SortBodies runs again at the next structure
  // sync.
  bodyOrder.clear();
  bodyOrderDirty = true;
  structureDirty = true;
  attachAll = true;
  SwapRemove(bodies, b);
}

JointRecord* PhysicsWorld::AddJoint(Joint* j) {
  auto rec = std::make_unique<JointRecord>();
  JointRecord* r = rec.get();
  r->component = j;
  r->id = j->id();
  r->index = joints.size();
  r->character = dynamic_cast<CharacterJoint*>(j);
  joints.push_back(std::move(rec));
  // BuildJoints makes the constraint later; SyncStructure runs it after rebuilding the bodies.
  structureDirty = true;
  return r;
}

void PhysicsWorld::RemoveJoint(JointRecord* j) {
  DropJoint(j);
  SwapRemove(joints, j);
}

}  // namespace sniper
