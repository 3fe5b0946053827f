#pragma once
// Marks an object (a character's body part) as a target of bullet time: a
// ballistic bullet predicted to strike it starts the slow-motion sequence.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Collider;

class BulletTimeTarget : public Behaviour {
 public:
  bool isTarget = true;  // off: the object is struck like any surface

  static void Reflect(TypeBuilder<BulletTimeTarget>& t);

  // The marker that makes a struck collider a target (on its object or a
  // parent), or null.
  static BulletTimeTarget* Of(Collider* collider);
  // Adds a marker to `go` unless it has one; returns it.
  static BulletTimeTarget* Ensure(GameObject* go);
};

}  // namespace sniper
