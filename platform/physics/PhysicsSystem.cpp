/*
 * Ties the Bullet world to the engine's loop and registers colliders, bodies and joints with it.
 * The work itself is done by the PhysicsWorld in state_: FixedStep runs its Step, and
 * AfterFixedStep its Dispatch. A component's record_ points at its record in that world and
 * doubles as the sign that it is registered, so a second Add or Remove has no effect.
 */
#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/CollisionMeshShapes.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sniper {

// ---- the system ------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : state_(std::make_unique<PhysicsWorld>()) {}

// Defaulted here because the header only forward-declares PhysicsWorld, and unique_ptr needs the
// full type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Find() {
  const Engine* e = Engine::Current();
  return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem& PhysicsSystem::Get() {
  if (PhysicsSystem* s = Find()) return *s;
  return *Engine::Get().AddSystem<PhysicsSystem>();
}

void PhysicsSystem::FixedStep(float dt) { state_->Step(dt); }
void PhysicsSystem::AfterFixedStep() { state_->Dispatch(); }
void PhysicsSystem::OnSceneUnloading(int) {
  // The scene's objects leave through OnDisable; queued events about them
  // read null references and are skipped.
}
void PhysicsSystem::SyncForQuery() { state_->Sync(); }
void PhysicsSystem::SyncAll() { state_->Sync(); }
btDiscreteDynamicsWorld* PhysicsSystem::world() { return &state_->world; }
uint64_t PhysicsSystem::stepCount() const { return state_->stepCount(); }

void PhysicsSystem::Add(Collider* c) {
  if (!c->record_) c->record_ = state_->AddCollider(c);
}
void PhysicsSystem::Remove(Collider* c) {
  if (!c->record_) return;
  state_->RemoveCollider(static_cast<ColliderRecord*>(c->record_));
  // Cleared so that the component can come back: a later Add would take a stale pointer for a live
  // registration and do nothing.
  c->record_ = nullptr;
}
void PhysicsSystem::Add(Rigidbody* b) {
  if (!b->record_) b->record_ = state_->AddBody(b);
}
void PhysicsSystem::Remove(Rigidbody* b) {
  if (!b->record_) return;
  state_->RemoveBody(static_cast<BodyRecord*>(b->record_));
  b->record_ = nullptr;
}
void PhysicsSystem::Add(Joint* j) {
  if (!j->record_) j->record_ = state_->AddJoint(j);
}
void PhysicsSystem::Remove(Joint* j) {
  if (!j->record_) return;
  state_->RemoveJoint(static_cast<JointRecord*>(j->record_));
  j->record_ = nullptr;
}

}  // namespace sniper
