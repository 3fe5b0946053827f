#include "platform/physics/DynamicsWorld.h"

#include "platform/physics/PhysicsWorld.h"

namespace sniper {

void DynamicsWorld::saveKinematicState(btScalar timeStep) { owner_.SaveKinematicStates(timeStep); }

void DynamicsWorld::updateAabbs() { owner_.UpdateSimulatedAabbs(); }

}  // namespace sniper
