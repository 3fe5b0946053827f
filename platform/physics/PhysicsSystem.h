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
// Queries bring the world up to date first. A query looks at every collider
// and body once per frame and phase (fixed step or not) and in between
// re-checks only those that moved lately or are new; a transform moved or a
// field edited after a query in the same phase on a collider that had not
// changed for a while is seen by the next phase, the next step, or at once
// after Physics::SyncTransforms(). A look costs little when nothing changed:
// the transforms' change stamps tell whether a chain moved, and a copy of each
// collider's shape fields (kept in the record) whether they were edited.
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
