#pragma once
// A plain walker on the engine's own input axes: "Horizontal" and "Vertical"
// move it through its character controller at `speed`, turned by its own
// rotation; off the ground it falls under `gravity` (the vertical part is
// rebuilt every frame, so the fall does not gather speed). Inside a trigger
// tagged "Ladder" it climbs instead: "Vertical" moves it up and down.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CharacterController;

class PlayerController : public Behaviour {
 public:
  float speed = 5.0f;      // m/s
  float gravity = 500.0f;  // m/s² while airborne, applied to this frame's step only
  int wantedLockMode = 0;  // cursor lock wanted (not read)

  bool climbing() const { return climbing_; }

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  static void Reflect(TypeBuilder<PlayerController>& t);

 private:
  Vec3 moveDirection_{0, 0, 0};
  bool climbing_ = false;
};

}  // namespace sniper
