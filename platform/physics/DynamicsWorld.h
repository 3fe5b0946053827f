#pragma once
// Bullet's world with two of its per-step chores cut down to what moved.
// Bullet refreshes the box of every awake object and recomputes the velocity
// of every kinematic body on each step; ours are awake for good, yet only the
// simulated bodies move inside a step. Everything else is placed by the
// physics system, which refreshes the box as it moves it and tells us which
// kinematic bodies moved since their state was last saved.
// With no simulated body at all, a step has nothing to move, wake or solve:
// it only finds the contacts of what the physics system placed.
#include <btBulletDynamicsCommon.h>

namespace sniper {

class PhysicsWorld;

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

  // Bullet's own versions, over every object.
  void SaveEveryKinematicState(btScalar timeStep) { btDiscreteDynamicsWorld::saveKinematicState(timeStep); }
  void UpdateEveryAabb() { btCollisionWorld::updateAabbs(); }

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void updateAabbs() override;
  void internalSingleStepSimulation(btScalar timeStep) override;
  // Gravity and forces concern simulated bodies only; Bullet would visit
  // every kinematic one to find that out. No body has a motion state.
  void applyGravity() override;
  void clearForces() override;
  void synchronizeMotionStates() override {}

 private:
  PhysicsWorld& owner_;
};

}  // namespace sniper
