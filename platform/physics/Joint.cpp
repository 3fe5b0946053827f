/*
 * Ties a joint's lifetime to the physics system: enabling adds it, disabling or destroying removes
 * it. The fields common to joints are reflected here for derived types to inherit.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

Joint::~Joint() {
  if (record_) {
    // Find may return null, and then there is nothing to be removed from.
    if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->Remove(this);
  }
}

void Joint::OnEnable() { PhysicsSystem::Get().Add(this); }

void Joint::OnDisable() {
  if (PhysicsSystem* ps = PhysicsSystem::Find()) ps->Remove(this);
}

bool Joint::isConnected() const {
  PhysicsSystem* ps = PhysicsSystem::Find();
  if (!ps || !record_) return false;
  ps->SyncForQuery();
  // The sync can change the registration, so `record_` is tested again before it is read.
  return record_ && static_cast<const JointRecord*>(record_)->constraint != nullptr;
}

void Joint::Reflect(TypeBuilder<Joint>& t) {
  t.Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("axis", &Joint::axis)
      .Field("enableCollision", &Joint::enableCollision);
}

namespace {
// Registered for the joints to inherit; not a component of its own.
const bool g_jointBase = [] {
  TypeRegistry::AddPending(typeid(Joint), "Joint", [](TypeInfo& info) {
    TypeBuilder<Joint> b(info);
    Joint::Reflect(b);
  });
  return true;
}();
}  // namespace

}  // namespace sniper
