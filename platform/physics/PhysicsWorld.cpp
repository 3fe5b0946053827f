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

PhysicsWorld::PhysicsWorld() {
  world.setGravity(ToBt(gravity));
  // Bullet would refresh every object's box each step, which also keeps still
  // objects out of the broadphase's tree of fixed ones; we refresh what we
  // move, and DynamicsWorld leaves Bullet only the simulated bodies.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  collides.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  LoadLayerSettings(*this);
}

PhysicsWorld::~PhysicsWorld() {
  // Bullet touches every object still in the world when it is torn down, so
  // everything leaves it first.
  for (auto& j : joints) {
    DropJoint(j.get());
    if (j->component) j->component->record_ = nullptr;
  }
  // A record whose component is still there still watches its object's transform.
  for (auto& c : colliders) {
    if (c->inWorld) world.removeCollisionObject(c->object3d.get());
    c->inWorld = false;
    if (c->component) {
      c->component->record_ = nullptr;
      const_cast<Transform*>(c->transform)->Unwatch();
    }
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->component) {
      b->component->record_ = nullptr;
      const_cast<Transform*>(b->transform)->Unwatch();
    }
  }
  joints.clear();
  colliders.clear();
  bodies.clear();
}

btCollisionObject* PhysicsWorld::ObjectOf(const ColliderRecord* c) const {
  if (c->mode == ColliderRecord::Mode::Child) return c->body ? c->body->body.get() : nullptr;
  return c->object3d.get();
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity = g;
  world.setGravity(ToBt(g));
  // Bullet only tells awake bodies; sleeping ones get it for when they wake.
  for (auto& b : bodies) {
    if (!b->body || b->kinematic || !b->gravity) continue;
    b->body->setGravity(ToBt(g));
  }
}

}  // namespace sniper
