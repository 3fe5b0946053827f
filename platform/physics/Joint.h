#pragma once
// Base of the joints. A joint ties the Rigidbody on its own object to
// `connectedBody` (or to the world when that is empty). The two frames are
// fixed when the joint is first built, from the poses the bodies have then.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Rigidbody;

class Joint : public Behaviour {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0, 0, 0};      // joint position in this object's local space
  Vec3 axis{1, 0, 0};        // local; the twist axis of a character joint
  bool enableCollision = false;  // whether the two bodies still collide with each other

  ~Joint() override;
  void OnEnable() override;
  void OnDisable() override;

  // True once both bodies exist in the world and the constraint is in place.
  bool isConnected() const;

  static void Reflect(TypeBuilder<Joint>& t);

 private:
  friend class PhysicsSystem;
  friend class PhysicsWorld;
  void* record_ = nullptr;
};

}  // namespace sniper
