#include "platform/physics/DynamicsWorld.h"

#include "platform/physics/PhysicsWorld.h"

namespace sniper {

void DynamicsWorld::saveKinematicState(btScalar timeStep) { owner_.SaveKinematicStates(timeStep); }

void DynamicsWorld::updateAabbs() { owner_.UpdateSimulatedAabbs(); }

void DynamicsWorld::applyGravity() {
  for (BodyRecord* b : owner_.simulated)
    if (b->body->isActive()) b->body->applyGravity();
}

void DynamicsWorld::clearForces() {
  // A kinematic body never takes a force: the physics system applies them
  // to simulated bodies only.
  for (BodyRecord* b : owner_.simulated) b->body->clearForces();
}

void DynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
  if (!owner_.simulated.empty() || getNumConstraints() > 0) {
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    return;
  }
  // Only kinematic and fixed objects: Bullet's motion prediction, islands,
  // solver and integration would each walk them and change nothing. Their
  // contacts and the sleep timers are all that a step does to them.
  if (m_internalPreTickCallback) (*m_internalPreTickCallback)(this, timeStep);
  btDispatcherInfo& info = getDispatchInfo();
  info.m_timeStep = timeStep;
  info.m_stepCount = 0;
  info.m_debugDraw = getDebugDrawer();
  releasePredictiveContacts();  // left by bodies simulated in an earlier step
  performDiscreteCollisionDetection();
  updateActions(timeStep);
  updateActivationState(timeStep);
  if (m_internalTickCallback) (*m_internalTickCallback)(this, timeStep);
}

}  // namespace sniper
