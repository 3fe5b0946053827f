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

namespace {

// A record that has not moved for this many full scans leaves the hot list.
constexpr uint64_t kHotScans = 120;

}  // namespace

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

void PhysicsWorld::Unclean(BodyRecord* b) {
  b->clean = false;
  bodyTouched = hotBodyTouched = true;
}

void PhysicsWorld::SetBodyPose(BodyRecord* b, const Pose& p) {
  b->pose = p;
  ++b->poseVersion;
  Unclean(b);
}

void PhysicsWorld::MarkSaveDue(BodyRecord* b) {
  // The save after a move gives the body that move's velocity; the one after
  // that, standing still, a velocity that every later save would repeat.
  b->savesDue = 2;
  if (!b->onSaveList) {
    b->onSaveList = true;
    saveList.push_back(b);
  }
}

void PhysicsWorld::MarkMoved(RecordBase* r) {
  r->movedAt = scanSerial;
  if (!r->hot) {
    r->hot = true;
    hot.push_back(r);
  }
}

void PhysicsWorld::PruneHot() {
  size_t keep = 0;
  for (RecordBase* r : hot) {
    if (scanSerial - r->movedAt > kHotScans) {
      r->hot = false;
    } else {
      hot[keep++] = r;
    }
  }
  hot.resize(keep);
}

namespace {
void Unhot(std::vector<RecordBase*>& hot, RecordBase* r) {
  if (!r->hot) return;
  auto it = std::find(hot.begin(), hot.end(), r);
  if (it != hot.end()) hot.erase(it);
  r->hot = false;
}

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
  r->fields = reinterpret_cast<const unsigned char*>(&c->isTrigger);
  const auto* end = static_cast<const unsigned char*>(c->shapeFieldsEnd());
  SNIPER_ASSERT(end > r->fields && static_cast<size_t>(end - r->fields) <= ColliderRecord::kMaxFieldBytes,
                "a collider's shape fields must follow isTrigger and fit the record's copy");
  r->fieldBytes = static_cast<uint32_t>(end - r->fields);
  r->id = c->id();
  r->index = colliders.size();
  colliders.push_back(std::move(rec));
  structureDirty = true;
  MarkMoved(r);
  return r;
}

void PhysicsWorld::RemoveCollider(ColliderRecord* r) {
  Detach(r);
  DropPairsOf(r);
  if (r->ignoreCount) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
      uint64_t key = *it;
      uint32_t lo = static_cast<uint32_t>(key & 0xFFFFFFFFu), hi = static_cast<uint32_t>(key >> 32);
      if (lo == r->id.index || hi == r->id.index) {
        uint32_t other = lo == r->id.index ? hi : lo;
        for (auto& c : colliders)
          if (c->id.index == other && c.get() != r && c->ignoreCount > 0) --c->ignoreCount;
        it = ignoredPairs.erase(it);
        ++blockersSerial;
      } else {
        ++it;
      }
    }
  }
  Unhot(hot, r);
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
  attachAll = true;
  bodyOrderDirty = true;
  MarkMoved(b);
  return b;
}

void PhysicsWorld::RemoveBody(BodyRecord* b) {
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
  rayTreeRebuild = true;
  if (auto s = std::find(simulated.begin(), simulated.end(), b); s != simulated.end()) simulated.erase(s);
  auto it = bodyByObject.find(b->object);
  if (it != bodyByObject.end() && it->second == b) bodyByObject.erase(it);
  Unhot(hot, b);
  if (b->onSaveList) saveList.erase(std::find(saveList.begin(), saveList.end(), b));
  DropDueVelocity(b);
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
  structureDirty = true;
  return r;
}

void PhysicsWorld::RemoveJoint(JointRecord* j) {
  DropJoint(j);
  SwapRemove(joints, j);
}

}  // namespace sniper
