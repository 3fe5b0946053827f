/*
 * Builds and maintains the Bullet rigid body behind a body record. RebuildBody takes the body out
 * of the world, rebuilds its child shapes, derives centre of mass and inertia, joins the shapes in
 * a compound, then applies the component's settings, adds the body back and moves its followers.
 * Records hold the pose of the object's pivot while Bullet's transform sits at the centre of mass,
 * with com linking the two. Leaving the world drops the body's joints and sets structureDirty. The
 * other methods order bodies by depth, refresh layer filters and wake sleeping bodies near a
 * change.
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

namespace {

const btTransform kIdentity = btTransform::getIdentity();

// A drag of 2 gives d = 0.865, so after half a second the speed is down to e^-1, about 0.37 of
// what it was. Zero or negative drag means no damping.
float DampingOf(float perSecond) {
  // Bullet scales velocity by (1 - d)^dt per step; this makes it e^(-drag·t).
  return perSecond <= 0 ? 0.0f : 1.0f - std::exp(-perSecond);
}

// Serves as a weight for the centre of mass. A mesh counts as 0, so beside a box it has no pull on
// the centre. A capsule is its cylinder plus one full sphere for the two caps.
float VolumeOf(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box: return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderShape::Sphere: return 4.18879f * g.radius * g.radius * g.radius;
    case ColliderShape::Capsule:
      return 3.14159265f * g.radius * g.radius * (2.0f * g.halfHeight) + 4.18879f * g.radius * g.radius * g.radius;
    case ColliderShape::Mesh: return 0.0f;
    case ColliderShape::None: return 0.0f;
  }
  return 0.0f;
}

// Upcast gives null for the plain collision objects of standalone colliders, which are passed
// over. Returning true lets the search go on to the next proxy.
struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* rb = btRigidBody::upcast(o)) {
      if (!rb->isStaticOrKinematicObject()) rb->activate(true);
    }
    return true;
  }
};

}  // namespace

// ---- bodies ----------------------------------------------------------------

void PhysicsWorld::RebuildBody(BodyRecord* b) {
  // The body leaves the world before its shape changes, so that no cached pairs or bounds refer to
  // the old shape. This also drops its joints.
  if (b->inWorld) RemoveBodyFromWorld(b);
  b->parent = b->object->transform()->parent();
  const Pose pivot = Guarded(b->object, WorldPose(b->object->transform()), b->pose);
  // The pose must be stored before the loop below, because RelativePose measures the children
  // against it.
  SetBodyPose(b, pivot);
  // Old shapes stay alive until the new compound replaces the old one.
  std::vector<std::unique_ptr<btCollisionShape>> old;
  std::vector<ColliderRecord*> shaped, shapeless;
  for (ColliderRecord* c : b->children) {
    const Pose computed = WorldPose(c->object->transform());
    // A child out of bounds keeps its place on the body (or the pivot's, when new).
    const Pose worldPose = PoseFits(computed) ? computed : (ReportUnfit(c->object, "pose", computed.position), pivot);
    c->pose = RelativePose(c, worldPose);
    Unclean(c);
    // BuildShape resets c->shape, which would free it while the current compound still points at
    // it.
    old.push_back(std::move(c->shape));
    BuildShape(c, worldPose.scale);
    (c->hasShape ? shaped : shapeless).push_back(c);
  }
  // Shaped children go first, so a shaped child's place in the list matches its index in the
  // compound, and children[0], which RefreshFilter compares layers with, has a shape if one
  // exists.
  b->children = shaped;
  b->children.insert(b->children.end(), shapeless.begin(), shapeless.end());

  // Centre of mass: volume-weighted centre of the child shapes.
  Vec3 com{0, 0, 0};
  float volume = 0;
  for (ColliderRecord* c : shaped) {
    Vec3 centre = c->pose.position + c->pose.rotation * c->geometry.offset;
    // A box of volume 1 at x = 0 and one of volume 3 at x = 4 put the centre at 12 / 4 = 3.
    float v = VolumeOf(c->geometry);
    com += centre * v;
    volume += v;
  }
  // Without usable volume, as with meshes alone, the plain average of the centres stands in, which
  // also avoids dividing by zero.
  if (volume > 1e-12f) {
    com /= volume;
  } else if (!shaped.empty()) {
    com = Vec3(0);
    for (ColliderRecord* c : shaped) com += c->pose.position + c->pose.rotation * c->geometry.offset;
    com /= static_cast<float>(shaped.size());
  }
  // Stored before the compound is filled, because ChildTransform subtracts it.
  b->com = com;

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &b->empty;
  btVector3 inertia(0.1f, 0.1f, 0.1f);  // a half-metre ball of unit mass, when there is no shape
  if (!shaped.empty()) {
    // Above eight children the compound keeps a bounds tree; below that a plain walk over them
    // will do.
    compound = std::make_unique<btCompoundShape>(shaped.size() > 8);
    for (size_t i = 0; i < shaped.size(); ++i) {
      shaped[i]->child = static_cast<int>(i);
      compound->addChildShape(ChildTransform(shaped[i]), shaped[i]->shape.get());
    }
    const ColliderRecord* only = shaped.size() == 1 ? shaped[0] : nullptr;
    // A compound takes its inertia from its bounding box. For a ball of radius 0.5 and unit mass
    // that gives 0.167 instead of 0.1, so a single unrotated shape, whose centre is the centre of
    // mass, is asked directly. A rotated one would answer in its own axes.
    if (only && only->pose.rotation == Quat(1, 0, 0, 0)) {
      only->shape->calculateLocalInertia(1.0f, inertia);
    } else {
      compound->calculateLocalInertia(1.0f, inertia);
    }
    shape = compound.get();
  }
  // Bullet reads a zero inertia as one that cannot be turned about that axis.
  inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  // Kept per unit of mass, so ApplyBodyFlags can scale it when the mass changes without asking the
  // shape again.
  b->inertiaUnit = ToVec(inertia);

  Rigidbody* rb = b->component;
  // The Bullet body is created once and kept through later rebuilds. The component's velocities
  // are read just at creation; afterwards the body carries its own.
  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-7f), nullptr, shape,
                                                  inertia * std::max(rb->mass, 1e-7f));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<RecordBase*>(b));
    b->body->setFriction(kFriction);
    // Round shapes would otherwise roll and rock on the ground for ever.
    b->body->setRollingFriction(kRollingFriction);
    b->body->setSpinningFriction(kRollingFriction);
    b->body->setLinearVelocity(ToBt(rb->velocity));
    b->body->setAngularVelocity(ToBt(rb->angularVelocity));
    b->velocity = rb->velocity;
    b->angularVelocity = rb->angularVelocity;
    b->mass = -1;  // flags applied below
  } else {
    b->body->setCollisionShape(shape);
  }
  // The assignment frees the previous compound, so it must follow the switch to the new shape. The
  // old child shapes go after that.
  b->compound = std::move(compound);
  old.clear();

  // A pivot at (1, 0, 0) without rotation and a com of (0, 0.5, 0) place the Bullet body at (1,
  // 0.5, 0).
  btTransform t = ToBt(pivot.position, pivot.rotation) * Offset(com);
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);
  b->written = t;
  b->wroteOnce = false;
  b->mixedLayers = false;
  for (ColliderRecord* c : shaped) b->mixedLayers |= c->layer != shaped[0]->layer;
  // The flags come before the body is added: AddBodyToWorld reads b->kinematic, which is set
  // there, and Bullet looks at the static, kinematic and gravity flags on entry.
  ApplyBodyFlags(b);
  AddBodyToWorld(b);
  b->shapeDirty = false;
  UpdateFollowers(b);
}

// Copies the component's settings to the Bullet body and notes them in the record. It reads the
// body's shape and inertiaUnit, so both must be up to date.
void PhysicsWorld::ApplyBodyFlags(BodyRecord* b) {
  DropDueVelocity(b);  // the flags set its velocity
  Rigidbody* rb = b->component;
  btRigidBody* body = b->body.get();
  // Bullet treats a mass of zero as static, so a dynamic body gets a tiny one at the least.
  float mass = std::max(rb->mass, 1e-7f);
  int flags = body->getCollisionFlags();
  if (rb->isKinematic) {
    MarkSaveDue(b);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(mass, ToBt(b->inertiaUnit) * mass);
    // A plain state change is ignored while deactivation is disabled, so a body that was kinematic
    // must be forced out of it or it could not sleep again.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
    // Fast small bodies (shells, grenades) would tunnel through thin walls.
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(kIdentity, mn, mx);
    btVector3 size = mx - mn;
    // A body 0.2 thick at its thinnest gets swept tests once it moves more than 0.1 in a step,
    // with a sphere of radius 0.08.
    float smallest = std::max(0.0f, std::min(size.x(), std::min(size.y(), size.z())));
    if (smallest > 0) {
      body->setCcdMotionThreshold(0.5f * smallest);
      body->setCcdSweptSphereRadius(0.4f * smallest);
    }
  }
  // Refreshes the world-space inertia, which still reflects the old mass properties.
  body->updateInertiaTensor();
  if (!rb->isKinematic && rb->useGravity) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(gravity));
  } else {
    // Without this flag Bullet would give a dynamic body the world's gravity again when it is
    // added.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  body->setDamping(DampingOf(rb->drag), DampingOf(rb->angularDrag));
  // A factor of 0 cancels motion on a frozen axis and 1 leaves it free.
  auto axis = [&](RigidbodyConstraints f) { return HasFlag(rb->constraints, f) ? 0.0f : 1.0f; };
  body->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                                  axis(RigidbodyConstraints::FreezePositionZ)));
  body->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                   axis(RigidbodyConstraints::FreezeRotationY),
                                   axis(RigidbodyConstraints::FreezeRotationZ)));
  body->setSleepingThresholds(0.5f, 0.6f);
  b->mass = rb->mass;
  b->kinematic = rb->isKinematic;
  b->gravity = rb->useGravity;
  b->drag = rb->drag;
  b->angularDrag = rb->angularDrag;
  b->constraints = rb->constraints;
}

// The body enters with the union of its shaped children's layers and masks: layers 0 and 3 give
// group 1 | 8 = 9. With no shapes both are 0, so it still moves but meets nothing.
void PhysicsWorld::AddBodyToWorld(BodyRecord* b) {
  int group = 0, mask = 0;
  for (ColliderRecord* c : b->children) {
    if (!c->hasShape) continue;
    group |= static_cast<int>(1u << c->layer);
    mask |= static_cast<int>(collides[static_cast<size_t>(c->layer)]);
  }
  world.addRigidBody(b->body.get(), group, mask);
  ++addedSinceOptimize;
  b->inWorld = true;
  if (b->kinematic) {
    MarkSaveDue(b);
  } else {
    simulated.push_back(b);
  }
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord* b) {
  if (b->velocityDue) {  // it may come back with the velocity it has
    WorkOutDueVelocity(b);
    velocitiesDue.erase(std::find(velocitiesDue.begin(), velocitiesDue.end(), b));
  }
  // The loop runs over a copy, so it stays valid even if the body's own list changes as joints are
  // dropped.
  std::vector<JointRecord*> linked = b->joints;
  for (JointRecord* j : linked) DropJoint(j);
  if (b->inWorld) world.removeRigidBody(b->body.get());
  b->inWorld = false;
  structureDirty = true;  // the joints come back at the next sync
  auto it = std::find(simulated.begin(), simulated.end(), b);
  if (it != simulated.end()) simulated.erase(it);
}

// Followers are separate world objects that Bullet does not move with the body, so their
// transforms are set from the scene here. One without a shape has no object and just gets its
// pose.
void PhysicsWorld::UpdateFollowers(BodyRecord* b) {
  for (ColliderRecord* f : b->followers) {
    f->pose = Guarded(f->object, WorldPose(f->object->transform()), f->pose);
    Unclean(f);
    if (!f->object3d) continue;
    f->object3d->setWorldTransform(StandaloneTransform(f, f->pose));
    if (f->inWorld) UpdateAabb(f->object3d.get());
  }
}

// Depth is the number of ancestors, so a body comes after those above it in the hierarchy. The
// stable sort keeps bodies of equal depth in the order of the bodies list.
void PhysicsWorld::SortBodies() {
  bodyOrder.clear();
  for (auto& b : bodies) {
    int depth = 0;
    for (Transform* t = b->object->transform()->parent(); t; t = t->parent()) ++depth;
    b->depth = depth;
    bodyOrder.push_back(b.get());
  }
  std::stable_sort(bodyOrder.begin(), bodyOrder.end(),
                   [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
  for (size_t i = 0; i < bodyOrder.size(); ++i) bodyOrder[i]->order = i;
  bodyOrderDirty = false;
}

// Recomputes the layer filter of a body or standalone collider already in the world; without a
// proxy there is nothing to refresh.
void PhysicsWorld::RefreshFilter(btCollisionObject* o) {
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  auto* r = static_cast<RecordBase*>(o->getUserPointer());
  int group = 0, mask = 0;
  if (r->kind == RecordBase::Kind::Body) {
    auto* b = static_cast<BodyRecord*>(r);
    b->mixedLayers = false;
    for (ColliderRecord* c : b->children) {
      if (!c->hasShape) continue;
      group |= static_cast<int>(1u << c->layer);
      mask |= static_cast<int>(collides[static_cast<size_t>(c->layer)]);
      b->mixedLayers |= c->layer != b->children[0]->layer;
    }
  } else {
    auto* c = static_cast<ColliderRecord*>(r);
    group = GroupOf(c);
    mask = group ? static_cast<int>(collides[static_cast<size_t>(c->layer)]) : 0;
  }
  // The filter is written to the old proxy first because Bullet copies it from there when it makes
  // the new one.
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  // A new proxy makes the broadphase pair everything again under the new rules.
  world.refreshBroadphaseProxy(o);
  // A sleeping body must notice that what it rests on may no longer hold it.
  if (btRigidBody* rb = btRigidBody::upcast(o)) {
    if (!rb->isStaticOrKinematicObject()) rb->activate(true);
  }
}

void PhysicsWorld::RefreshAllFilters() {
  for (auto& c : colliders)
    if (c->inWorld) RefreshFilter(c->object3d.get());
  for (auto& b : bodies)
    if (b->inWorld) RefreshFilter(b->body.get());
}

// Wakes dynamic bodies whose bounds come within 0.05 of the object's on an axis, since resting
// contacts can leave a small gap. The test uses boxes, so a near neighbour that does not touch may
// wake too.
void PhysicsWorld::WakeAround(const btCollisionObject* o) {
  btVector3 mn, mx;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
  WakeCallback cb;
  broadphase.aabbTest(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f), cb);
}

}  // namespace sniper
