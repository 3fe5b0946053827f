/*
 * Collects what callers ask of a body and answers questions about its state. Forces add up in
 * pending_, split by mode, while moves and sleep requests are stored as flags with the latest
 * value, for the physics system to take up. The body is handed to PhysicsSystem on enable and
 * taken back on disable. The centre of mass comes from the record behind record_, so the code also
 * copes with a body that has none yet.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace sniper {

Rigidbody::~Rigidbody() {
  // A record still set here means the body is still known to the physics system. Find may return
  // null, and then there is nothing left to remove it from.
  if (record_) {
    if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->Remove(this);
  }
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Add(this); }

void Rigidbody::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->Remove(this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // Each mode has its own sum, so calls in different modes can be mixed in any order: forces of 3
  // and 4 along one axis leave 7 in force and do not touch impulse.
  switch (mode) {
    case ForceMode::Force: pending_.force += force; break;
    case ForceMode::Impulse: pending_.impulse += force; break;
    case ForceMode::VelocityChange: pending_.deltaV += force; break;
    case ForceMode::Acceleration: pending_.acceleration += force; break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  // The turn to world axes happens now, with the rotation at the time of the call; turning the
  // object afterwards does not re-aim what is queued.
  AddForce(transform()->rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending_.torque += torque; break;
    case ForceMode::Impulse: pending_.angularImpulse += torque; break;
    case ForceMode::VelocityChange: pending_.deltaW += torque; break;
    case ForceMode::Acceleration: pending_.angularAcceleration += torque; break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(transform()->rotation() * localTorque, mode);
}

Vec3 Rigidbody::CenterOfMassForForces() const { return worldCenterOfMass(); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // The mass-free modes become their mass-scaled twins, so that the turning
  // part is scaled the same way as the push.
  float m = mass > 1e-7f ? mass : 1e-7f;
  // The lever arm from the centre of mass. A push through the centre gives no torque; (0, 10, 0)
  // at an arm of (2, 0, 0) gives a torque of (0, 0, 20).
  Vec3 arm = worldPoint - CenterOfMassForForces();
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // With a mass of 2, an acceleration of 3 is queued as a force of 6. The floor on the mass
      // keeps a negative one from reversing the push.
      Vec3 f = mode == ForceMode::Acceleration ? force * m : force;
      pending_.force += f;
      pending_.torque += glm::cross(arm, f);
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec3 j = mode == ForceMode::VelocityChange ? force * m : force;
      pending_.impulse += j;
      pending_.angularImpulse += glm::cross(arm, j);
      break;
    }
  }
  pending_.any = true;
}

void Rigidbody::MovePosition(const Vec3& p) {
  // The flag marks the request, since any position, the origin included, is a valid target. A
  // later call replaces the target, and rotation has its own flag so that either can be set alone.
  moveToPosition_ = true;
  targetPosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  moveToRotation_ = true;
  targetRotation_ = q;
}

void Rigidbody::Sleep() {
  sleepRequest_ = SleepRequest::Sleep;
  // Forces queued before the call are dropped, but ones added after it stay queued. Velocity and
  // move targets are left alone.
  pending_ = Pending{};
}

void Rigidbody::WakeUp() { sleepRequest_ = SleepRequest::Wake; }

bool Rigidbody::IsSleeping() const {
  // A request not yet taken up answers first, so a caller sees the effect of Sleep or WakeUp at
  // once.
  if (sleepRequest_ == SleepRequest::Sleep) return true;
  if (sleepRequest_ == SleepRequest::Wake) return false;
  auto* rec = static_cast<const BodyRecord*>(record_);
  if (!rec || !rec->body || isKinematic) return false;
  // A body that Bullet merely wants to deactivate still counts as awake.
  return rec->body->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::position() const { return transform()->position(); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  auto* rec = static_cast<const BodyRecord*>(record_);
  // The offset is in the body's own frame; without a record the object's position stands in. An
  // offset of (0, 1, 0) on a body at (5, 0, 0) turned 90 degrees about z gives (4, 0, 0).
  Vec3 com = rec ? rec->com : Vec3(0);
  Pose p = WorldPose(transform());
  return p.position + p.rotation * com;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Spin adds speed at right angles to the arm: (0, 0, 2) rad/s at an arm of (1, 0, 0) adds (0, 2,
  // 0).
  return velocity + glm::cross(angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .Field("constraints", &Rigidbody::constraints)
      .Method("Sleep", &Rigidbody::Sleep)
      .Method("WakeUp", &Rigidbody::WakeUp);
}

// The numbers in the tables below repeat the enums in the header and must change with them.
// Combined names are sums: FreezePosition is 2 + 4 + 8 = 14.
SNIPER_COMPONENT(Rigidbody)
SNIPER_ENUM(ForceMode, "ForceMode", {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}})
SNIPER_ENUM(RigidbodyConstraints, "RigidbodyConstraints",
            {{"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8},
             {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14},
             {"FreezeRotation", 112}, {"FreezeAll", 126}})

}  // namespace sniper
