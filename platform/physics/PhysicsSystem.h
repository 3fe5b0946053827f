#pragma once
// The physics world of one engine, on Bullet. Every fixed step it
//   1. brings the world up to date: colliders, bodies and joints enabled or
//      disabled since the last step, changed fields, moved transforms;
//   2. applies the forces and velocity changes asked for since then;
//   3. steps the simulation once by exactly the fixed step it is given;
//   4. writes dynamic bodies back to their transforms (parents first);
//   5. compares the touching collider pairs with the last step's and queues
//      trigger and collision enter/stay/exit events,
// and after the step (AfterFixedStep) hands the queued events to the
// components of the objects involved.
//
// Queries bring the world up to date first, so a query sees every change made
// before it. What changed comes from one list: the transforms of colliders
// and bodies are watched (Transform::Watch), and a move of one of them or of
// a parent, a new parent, a layer changed or a collider's shape edited
// (Collider::ShapeChanged) puts the transform on it. Only the records on the
// listed transforms are looked at again; nothing is scanned when nothing changed.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

class btDiscreteDynamicsWorld;

namespace sniper {

class CharacterController;
class Collider;
class Joint;
class Rigidbody;
class PhysicsWorld;

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The current engine's system, added on first use.
  static PhysicsSystem& Get();
  // The current engine's system, or null when it has none yet.
  static PhysicsSystem* Find();

  const char* SystemName() const override { return "Physics"; }
  static constexpr SystemSlot kSlot = SystemSlot::Physics;
  SystemSlot Slot() const override { return kSlot; }
  void FixedStep(float dt) override;
  void AfterFixedStep() override;
  void OnSceneUnloading(int sceneHandle) override;

  // Up to date for a query (see above); SyncAll looks at every transform.
  void SyncForQuery();
  void SyncAll();

  // The Bullet world, for tools and benchmarks that compare against it.
  btDiscreteDynamicsWorld* world();
  PhysicsWorld& state() { return *state_; }

  // Called by the components as they are enabled and disabled.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  void Add(Joint* j);
  void Remove(Joint* j);

  // How many fixed steps have run.
  uint64_t stepCount() const;

 private:
  std::unique_ptr<PhysicsWorld> state_;
};

}  // namespace sniper
