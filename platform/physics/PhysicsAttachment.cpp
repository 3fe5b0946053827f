/*
 * Decides how a collider takes part in the Bullet world and puts it there or takes it out. Resolve
 * looks up the transform chain for the nearest body and picks a mode: static object, character,
 * child shape of a body, or kinematic follower of one. When the body or mode differs from the
 * record, Detach undoes the old attachment and Attach makes the new one through BuildShape and the
 * pose helpers. Standalone modes get a collision object that enters the world at once, while a
 * child joins its body's list and marks it dirty, to be built in by RebuildBody.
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

// ---- attachment ------------------------------------------------------------

bool PhysicsWorld::ResolveMayChange(const ColliderRecord* c) {
  // Resolve finds the nearest body up the chain and the mode its shape takes.
  // Both stay as they were unless the chain changed since, a body joined on
  // it, the collider turned trigger or back, or its mesh may have turned
  // concave; otherwise Resolve would change nothing.
  if (c->meshShaped || addedBodies.size() > kAddedBodiesListed) return true;
  // Controllers are left out because Attach stores their trigger flag as false whatever the
  // component says.
  if (!c->controller && c->component->isTrigger != c->trigger) return true;
  if (c->chainMoved) return true;
  if (addedBodies.empty()) return false;
  // The walk starts at the collider's own transform, since a body on the same object counts as the
  // nearest one.
  for (const Transform* t = c->transform; t; t = t->parent()) {
    for (const GameObject* added : addedBodies)
      if (t->gameObject() == added) return true;
  }
  return false;
}

void PhysicsWorld::Resolve(ColliderRecord* c) {
  c->needsAttach = false;
  c->chainMoved = false;
  Collider* comp = c->component;
  BodyRecord* body = nullptr;
  if (!c->controller) {
    // The first hit wins, so under two nested bodies the collider belongs to the inner one.
    // Controllers skip the search and keep a null body.
    for (Transform* t = c->object->transform(); t; t = t->parent()) {
      auto it = bodyByObject.find(t->gameObject());
      if (it != bodyByObject.end()) {
        body = it->second;
        break;
      }
    }
  }
  ColliderRecord::Mode mode = ColliderRecord::Mode::Static;
  if (c->controller) {
    mode = ColliderRecord::Mode::Controller;
  } else if (body) {
    mode = ColliderRecord::Mode::Child;
    // Only a mesh can be concave; the other shapes need not be asked.
    ColliderGeometry g;
    // When Geometry fails the collider counts as not concave and, unless it is a trigger, becomes
    // a child without a shape.
    bool concave = c->meshShaped && comp->Geometry(WorldPose(c->object->transform()).scale, g) &&
                   g.shape == ColliderShape::Mesh && !g.convex;
    // Neither kind can go into the compound: Bullet's no-contact flag covers a whole object, so a
    // trigger child would silence the solid ones, and its triangle meshes cannot serve as moving
    // dynamic shapes.
    if (comp->isTrigger || concave) mode = ColliderRecord::Mode::Follower;
  }
  // Same body and same mode: the shape and pose stay, and just the remembered parent is brought up
  // to date.
  if (c->attached && c->body == body && c->mode == mode) {
    if (Transform* parent = c->object->transform()->parent(); parent != c->parent) {
      c->parent = parent;
      Unclean(c);
    }
    return;
  }
  // Detach must run before the new body and mode are stored, because it reads the old ones to know
  // which list and which world object to leave.
  Detach(c);
  c->body = body;
  c->mode = mode;
  Attach(c);
}

// Returns false and leaves the record without a shape when Geometry fails, the mesh is missing or
// the shape is None. The previous shape is freed here, so nothing in Bullet may still use it:
// Detach has dropped it already, and RebuildBody moves it out first.
bool PhysicsWorld::BuildShape(ColliderRecord* c, const Vec3& scale) {
  ColliderGeometry g;
  bool ok = c->component->Geometry(scale, g);
  c->geometry = g;
  c->hasShape = false;
  c->shape.reset();
  if (!ok) return false;
  std::unique_ptr<btCollisionShape> shape;
  switch (g.shape) {
    case ColliderShape::Box: {
      btVector3 half(std::max(g.halfExtents.x, 1e-4f), std::max(g.halfExtents.y, 1e-4f),
                     std::max(g.halfExtents.z, 1e-4f));
      auto box = std::make_unique<btBoxShape>(half);
      // The margin sits inside a box; thin boxes need a thinner one.
      float smallest = std::min(half.x(), std::min(half.y(), half.z()));
      // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upward it stays at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * smallest));
      shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f)); break;
    case ColliderShape::Capsule: {
      // Bullet measures capsule height between the cap centres, without the radii. A halfHeight of
      // 0.5 and radius of 0.3 give h = 1, for a total length of 1.6.
      float r = std::max(g.radius, 1e-4f), h = 2.0f * std::max(g.halfHeight, 0.0f);
      if (g.axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(r, h);
      } else if (g.axis == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(r, h);
      } else {
        shape = std::make_unique<btCapsuleShape>(r, h);
      }
      break;
    }
    case ColliderShape::Mesh: {
      if (!g.mesh) return false;
      if (g.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which recalcLocalAabb then does once for the
        // whole hull.
        for (const Vec3& v : g.mesh->vertices) hull->addPoint(ToBt(v * g.meshScale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        shape = std::move(hull);
      } else {
        // The wrapper adds the scale but does not own the triangle shape below it, so that shape
        // must outlive this one.
        shape = std::make_unique<btScaledBvhTriangleMeshShape>(g.mesh->shapes().TriangleShape(*g.mesh),
                                                               ToBt(g.meshScale));
      }
      break;
    }
    case ColliderShape::None: return false;
  }
  c->shape = std::move(shape);
  c->hasShape = true;
  return true;
}

// Expresses a world pose in the frame of the body's pivot, so the body's pose must be current.
// With the pivot at (10, 0, 0) turned 90 degrees about y, a collider at (10, 0, -2) gets position
// (2, 0, 0). Scale stays in world terms because the shape is built with it.
Pose PhysicsWorld::RelativePose(const ColliderRecord* c, const Pose& world) const {
  Pose rel;
  rel.scale = world.scale;
  if (c->object == c->body->object) return rel;  // exactly the pivot, with no rounding
  const Pose& pivot = c->body->pose;
  Quat inv = glm::inverse(pivot.rotation);
  rel.position = inv * (world.position - pivot.position);
  rel.rotation = inv * world.rotation;
  return rel;
}

btTransform PhysicsWorld::StandaloneTransform(const ColliderRecord* c, const Pose& world) const {
  // A character stays upright whatever its object's rotation.
  if (c->mode == ColliderRecord::Mode::Controller)
    return btTransform(btQuaternion::getIdentity(), ToBt(world.position + c->geometry.offset));
  return btTransform(ToBt(world.rotation), ToBt(world.position + world.rotation * c->geometry.offset));
}

// Bullet keeps a body's origin at its centre of mass, so the pivot-relative centre is shifted by
// com. A centre at (0, 2, 0) with com (0, 0.5, 0) lands at (0, 1.5, 0). Needs c->pose relative to
// the pivot and com already worked out.
btTransform PhysicsWorld::ChildTransform(const ColliderRecord* c) const {
  const Pose& rel = c->pose;
  Vec3 centre = rel.position + rel.rotation * c->geometry.offset;
  return btTransform(ToBt(rel.rotation), ToBt(centre - c->body->com));
}

void PhysicsWorld::AddStandalone(ColliderRecord* c) {
  if (!c->hasShape) return;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape.get());
  // The cast to the base comes before the pointer turns into void*, because RefreshFilter reads it
  // back as RecordBase.
  obj->setUserPointer(static_cast<RecordBase*>(c));
  obj->setFriction(kFriction);
  int flags = 0;
  switch (c->mode) {
    case ColliderRecord::Mode::Static:
      flags = btCollisionObject::CF_STATIC_OBJECT;
      obj->setActivationState(ISLAND_SLEEPING);
      break;
    case ColliderRecord::Mode::Follower:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      // Bullet skips pairs in which both objects are inactive, so an object moved by hand must
      // stay active to be tested against sleeping ones.
      obj->setActivationState(DISABLE_DEACTIVATION);
      break;
    case ColliderRecord::Mode::Controller:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
      break;
    case ColliderRecord::Mode::Child: return;
  }
  if (c->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  obj->setWorldTransform(StandaloneTransform(c, c->pose));
  int group = GroupOf(c);
  // A zero group also gets a zero mask, so such an object forms no pairs.
  world.addCollisionObject(obj.get(), group, group ? static_cast<int>(collides[static_cast<size_t>(c->layer)]) : 0);
  ++addedSinceOptimize;
  c->object3d = std::move(obj);
  c->inWorld = true;
}

// The world must let go of the object before it is freed.
void PhysicsWorld::RemoveStandalone(ColliderRecord* c) {
  if (c->inWorld) world.removeCollisionObject(c->object3d.get());
  c->inWorld = false;
  c->object3d.reset();
}

void PhysicsWorld::Attach(ColliderRecord* c) {
  Transform* t = c->object->transform();
  c->chainMoved = false;
  c->parent = t->parent();
  c->layer = c->object->layer();
  c->trigger = !c->controller && c->component->isTrigger;
  Unclean(c);
  // A new collider out of bounds starts where its record last was (the origin when new).
  const Pose worldPose = Guarded(c->object, WorldPose(t), c->mode == ColliderRecord::Mode::Child ? Pose() : c->pose);
  // The meaning of c->pose depends on the mode: relative to the pivot for a child, in world space
  // for the others.
  c->pose = c->mode == ColliderRecord::Mode::Child ? RelativePose(c, worldPose) : worldPose;
  BuildShape(c, worldPose.scale);
  switch (c->mode) {
    case ColliderRecord::Mode::Static:
    case ColliderRecord::Mode::Controller: AddStandalone(c); break;
    case ColliderRecord::Mode::Follower:
      AddStandalone(c);
      c->body->followers.push_back(c);
      break;
    case ColliderRecord::Mode::Child:
      c->body->children.push_back(c);
      c->body->shapeDirty = true;
      structureDirty = true;
      break;
  }
  // Sleeping bodies would not react to a static collider that appears beside them.
  if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
  c->attached = true;
}

void PhysicsWorld::Detach(ColliderRecord* c) {
  if (!c->attached) return;
  BodyRecord* b = c->body;
  switch (c->mode) {
    case ColliderRecord::Mode::Static:
    case ColliderRecord::Mode::Controller:
      // This comes before the removal because WakeAround needs the object's shape and transform.
      // Bodies resting on it would otherwise stay asleep in mid-air.
      if (c->mode == ColliderRecord::Mode::Static && c->object3d) WakeAround(c->object3d.get());
      RemoveStandalone(c);
      break;
    case ColliderRecord::Mode::Follower: {
      RemoveStandalone(c);
      auto it = std::find(b->followers.begin(), b->followers.end(), c);
      if (it != b->followers.end()) b->followers.erase(it);
      break;
    }
    case ColliderRecord::Mode::Child: {
      // The compound must let go of the shape before it is freed; the body is
      // rebuilt properly at the next sync.
      if (b->compound && c->shape) b->compound->removeChildShape(c->shape.get());
      auto it = std::find(b->children.begin(), b->children.end(), c);
      if (it != b->children.end()) b->children.erase(it);
      // Bullet fills the gap by moving the last child into it, so the stored indices no longer
      // hold until RebuildBody numbers the children again.
      for (size_t i = 0; i < b->children.size(); ++i) b->children[i]->child = -1;
      b->shapeDirty = true;
      structureDirty = true;
      if (b->body) b->body->activate(true);
      break;
    }
  }
  c->attached = false;
  Unclean(c);
  c->body = nullptr;
  c->child = -1;
  // The shape goes last, once the compound or collision object that pointed at it has let go. The
  // pose is kept as the fallback for the next Attach.
  c->shape.reset();
  c->hasShape = false;
}

}  // namespace sniper
