/*
 * Each frame turns two input axes and the E and Q keys into one displacement, and moves the rig
 * through its CharacterController. Without that component nothing happens.
 */
#include "player/FlyingPlayerController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"

namespace sniper {

namespace {
const InputName kHorizontal("Horizontal");
const InputName kVertical("Vertical");
}  // namespace

void FlyingPlayerController::Update() {
  CharacterController* cc = gameObject()->GetComponent<CharacterController>();
  if (!cc) return;
  const float dt = Time::deltaTime();
  InputSystem& input = InputSystem::Get();
  float vertical = 0;
  if (input.GetKey(KeyCode::E)) vertical += moveSpeed * dt;
  if (input.GetKey(KeyCode::Q)) vertical -= moveSpeed * dt;
  // Each part is already metres for this frame: 40 m/s over 0.02 s gives 0.8 m at full axis.
  const Vec3 local(dt * input.GetAxis(kHorizontal) * moveSpeed, vertical, dt * input.GetAxis(kVertical) * moveSpeed);
  // Turned from the rig's axes to the world's, so a tilted rig rises along its own up.
  cc->Move(transform()->TransformDirection(local));
}

void FlyingPlayerController::Reflect(TypeBuilder<FlyingPlayerController>& t) {
  SNIPER_FIELDS(t, FlyingPlayerController, moveSpeed, wantedLockMode);
}
SNIPER_COMPONENT(FlyingPlayerController)

}  // namespace sniper
