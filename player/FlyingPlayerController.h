#pragma once
// A free-flying camera rig on the engine's own input axes: "Horizontal" and
// "Vertical" fly it along its own right and forward at `moveSpeed`, E rises
// and Q sinks (both at once: neither), through its character controller, so
// it still stops at walls and floors.
#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class FlyingPlayerController : public Behaviour {
 public:
  float moveSpeed = 40.0f;  // m/s
  int wantedLockMode = 0;   // cursor lock wanted (not read)

  void Update() override;
  static void Reflect(TypeBuilder<FlyingPlayerController>& t);
};

}  // namespace sniper
