#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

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

// ---- Bullet's per-step chores ----------------------------------------------

void PhysicsWorld::SaveKinematicStates(float dt) {
  // Bullet saves every kinematic body's state and works out its velocity
  // since the last save; a body that has not moved since the save after its
  // last move would get exactly the velocity it has. That velocity depends on
  // the step's length too: a new length takes Bullet's loop over them all.
  // Only the solver reads a kinematic body's velocity, for the simulated
  // bodies it pushes: while there are none, a save keeps what it measured
  // from, and the velocity is worked out, the same, once there is one.
  const bool everyBody = dt != savedStep;
  const bool defer = simulated.empty() && !everyBody;
  if (!defer && !velocitiesDue.empty()) WorkOutDueVelocities();
  if (everyBody) {
    savedStep = dt;
    world.SaveEveryKinematicState(dt);
  }
  size_t keep = 0;
  for (BodyRecord* b : saveList) {
    btRigidBody* body = b->body.get();
    if (b->inWorld && body && body->isKinematicObject()) {
      if (body->getActivationState() == ISLAND_SLEEPING) {
        saveList[keep++] = b;  // Bullet leaves it until it wakes
        continue;
      }
      if (defer) {
        if (dt != 0) {
          b->velocityFrom = body->getInterpolationWorldTransform();
          b->velocityStep = dt;
          body->setInterpolationWorldTransform(body->getWorldTransform());
          if (!b->velocityDue) {
            b->velocityDue = true;
            velocitiesDue.push_back(b);
          }
        }
      } else if (!everyBody) {
        body->saveKinematicState(dt);
      }
    }
    if (--b->savesDue > 0) {
      saveList[keep++] = b;
    } else {
      b->onSaveList = false;
    }
  }
  saveList.resize(keep);
}

void PhysicsWorld::WorkOutDueVelocity(BodyRecord* b) {
  if (!b->velocityDue) return;
  b->velocityDue = false;
  btRigidBody* body = b->body.get();
  // What btRigidBody::saveKinematicState would have set at that save.
  btVector3 linear, angular;
  btTransformUtil::calculateVelocity(b->velocityFrom, body->getInterpolationWorldTransform(), b->velocityStep, linear,
                                     angular);
  body->setLinearVelocity(linear);
  body->setAngularVelocity(angular);
  body->setInterpolationLinearVelocity(linear);
  body->setInterpolationAngularVelocity(angular);
}

void PhysicsWorld::WorkOutDueVelocities() {
  for (BodyRecord* b : velocitiesDue) WorkOutDueVelocity(b);
  velocitiesDue.clear();
}

void PhysicsWorld::DropDueVelocity(BodyRecord* b) {
  if (!b->velocityDue) return;
  b->velocityDue = false;
  velocitiesDue.erase(std::find(velocitiesDue.begin(), velocitiesDue.end(), b));
}

void PhysicsWorld::UpdateSimulatedAabbs() {
  // Only simulated bodies move inside a step; we refresh the boxes of the
  // rest as we move them. In Bullet's order, so that the broadphase meets
  // them as it would in its own loop.
  std::sort(simulated.begin(), simulated.end(), [](const BodyRecord* x, const BodyRecord* y) {
    return x->body->getWorldArrayIndex() < y->body->getWorldArrayIndex();
  });
  for (BodyRecord* b : simulated) {
    btRigidBody* body = b->body.get();
    if (!body->isActive()) continue;
    world.updateSingleAabb(body);
  }
}

// ---- stepping --------------------------------------------------------------

void PhysicsWorld::ApplyBodyFields(BodyRecord* b, float dt) {
  Rigidbody* rb = b->component;
  btRigidBody* body = b->body.get();
  if (!body) return;
  // Velocities from play that Bullet cannot take are put back to what it has.
  if (!Fits(rb->velocity, kMaxPoseCoordinate)) {
    ReportUnfit(b->object, "velocity", rb->velocity);
    rb->velocity = b->velocity;
  }
  if (!Fits(rb->angularVelocity, kMaxPoseCoordinate)) {
    ReportUnfit(b->object, "angular velocity", rb->angularVelocity);
    rb->angularVelocity = b->angularVelocity;
  }
  if (rb->isKinematic != b->kinematic) {
    bool in = b->inWorld;
    if (in) RemoveBodyFromWorld(b);
    ApplyBodyFlags(b);
    if (!b->kinematic) {
      body->setLinearVelocity(ToBt(rb->velocity));
      body->setAngularVelocity(ToBt(rb->angularVelocity));
      b->velocity = rb->velocity;
      b->angularVelocity = rb->angularVelocity;
    }
    if (in) AddBodyToWorld(b);
    UpdateFollowers(b);
  } else if (rb->mass != b->mass || rb->useGravity != b->gravity || rb->drag != b->drag ||
             rb->angularDrag != b->angularDrag || rb->constraints != b->constraints) {
    ApplyBodyFlags(b);
  }
  if (!b->kinematic) {
    if (rb->velocity != b->velocity) {
      body->setLinearVelocity(ToBt(rb->velocity));
      body->activate(true);
    }
    if (rb->angularVelocity != b->angularVelocity) {
      body->setAngularVelocity(ToBt(rb->angularVelocity));
      body->activate(true);
    }
  }
  if (rb->moveToPosition_ || rb->moveToRotation_) {
    Vec3 p = rb->moveToPosition_ ? rb->targetPosition_ : b->pose.position;
    Quat q = rb->moveToRotation_ ? glm::normalize(rb->targetRotation_) : b->pose.rotation;
    rb->moveToPosition_ = rb->moveToRotation_ = false;
    Pose target = b->pose;
    target.position = p;
    target.rotation = q;
    if (!PoseFits(target)) {
      ReportUnfit(b->object, "move target", p);
      p = b->pose.position;
      q = b->pose.rotation;
    }
    btTransform t = ToBt(p, q) * Offset(b->com);
    body->setWorldTransform(t);
    if (!b->kinematic) {
      body->setInterpolationWorldTransform(t);
      body->activate(true);
    }
    b->wroteOnce = false;  // written back to the transform after the step
    b->moveWrite = true;
    if (b->kinematic) MarkSaveDue(b);
    if (b->inWorld) UpdateAabb(body);
  }
  Rigidbody::Pending& f = rb->pending_;
  if (f.any) {
    constexpr float kAny = std::numeric_limits<float>::max();  // finite is all a push needs
    const bool finite = Fits(f.force, kAny) && Fits(f.torque, kAny) && Fits(f.impulse, kAny) &&
                        Fits(f.angularImpulse, kAny) && Fits(f.deltaV, kAny) && Fits(f.deltaW, kAny) &&
                        Fits(f.acceleration, kAny) && Fits(f.angularAcceleration, kAny);
    if (!finite) ReportUnfit(b->object, "force", f.force + f.impulse + f.deltaV);
    if (!b->kinematic && finite) {
      float mass = std::max(rb->mass, 1e-7f);
      body->activate(true);
      body->applyCentralForce(ToBt(f.force + f.acceleration * mass));
      body->applyTorque(ToBt(f.torque));
      body->applyCentralImpulse(ToBt(f.impulse));
      body->applyTorqueImpulse(ToBt(f.angularImpulse));
      btVector3 v = body->getLinearVelocity() + ToBt(f.deltaV) * body->getLinearFactor();
      btVector3 w = body->getAngularVelocity() + ToBt(f.deltaW + f.angularAcceleration * dt) * body->getAngularFactor();
      body->setLinearVelocity(v);
      body->setAngularVelocity(w);
    }
    f = Rigidbody::Pending{};
  }
  switch (rb->sleepRequest_) {
    case Rigidbody::SleepRequest::Sleep:
      if (!b->kinematic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
      }
      break;
    case Rigidbody::SleepRequest::Wake: body->activate(true); break;
    case Rigidbody::SleepRequest::None: break;
  }
  rb->sleepRequest_ = Rigidbody::SleepRequest::None;
  b->preStepVelocity = b->kinematic ? Vec3(0) : ToVec(body->getLinearVelocity());
}

void PhysicsWorld::WriteBack() {
  for (BodyRecord* b : bodyOrder) {
    if (!b->body || !b->inWorld) continue;
    btRigidBody* body = b->body.get();
    const btTransform& t = body->getWorldTransform();
    // A kinematic body follows its transform; only MovePosition/MoveRotation write it.
    bool moved = b->kinematic ? b->moveWrite : (!b->wroteOnce || !(t == b->written));
    b->moveWrite = false;
    if (moved) {
      b->written = t;
      b->wroteOnce = true;
      btTransform pivot = t * Offset(-b->com);
      Transform* tr = b->object->transform();
      tr->SetPositionAndRotation(ToVec(pivot.getOrigin()), glm::normalize(ToQuat(pivot.getRotation())));
      SetBodyPose(b, WorldPose(tr));  // what the transform really holds, so the next scan sees no change
      UpdateFollowers(b);
    }
    if (b->kinematic) continue;
    Rigidbody* rb = b->component;
    btVector3 w = body->getAngularVelocity();
    float maxW = std::max(rb->maxAngularVelocity, 0.0f);
    if (w.length2() > maxW * maxW) {
      w *= maxW / w.length();
      body->setAngularVelocity(w);
    }
    rb->velocity = ToVec(body->getLinearVelocity());
    rb->angularVelocity = ToVec(w);
    b->velocity = rb->velocity;
    b->angularVelocity = rb->angularVelocity;
  }
}

void PhysicsWorld::Step(float dt) {
  Sync();
  BuildJoints();
  for (BodyRecord* b : bodyOrder) ApplyBodyFields(b, dt);
  if (structureDirty) SyncStructure();
  world.stepSimulation(dt, 0, dt);
  ++steps;
  TuneTrees();
  WriteBack();
  CollectContacts();
}

}  // namespace sniper
