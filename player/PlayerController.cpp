/*
 * Turns the two input axes into one character controller move per frame. The trigger callbacks do
 * no moving themselves; they flip the flag by which the next Update chooses walking or climbing.
 */
#include "player/PlayerController.h"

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
constexpr const char* kLadderTag = "Ladder";
}  // namespace

void PlayerController::Update() {
  CharacterController* cc = gameObject()->GetComponent<CharacterController>();
  if (!cc) return;
  const float dt = Time::deltaTime();
  InputSystem& input = InputSystem::Get();
  const float h = input.GetAxis(kHorizontal), v = input.GetAxis(kVertical);
  if (!climbing_) {
    moveDirection_ = transform()->TransformDirection(Vec3(h, 0, v)) * speed;
    // At the default gravity and a 0.02 s frame, a level airborne step gets -500 * 0.02 = -10 m/s,
    // which Move turns into 0.2 m down.
    if (!cc->isGrounded) moveDirection_.y -= gravity * dt;
  } else {
    // No gravity term here, so a climber without input hangs still.
    moveDirection_ = transform()->TransformDirection(Vec3(h, v, 0)) * speed;
  }
  cc->Move(moveDirection_ * dt);
}

void PlayerController::OnTriggerEnter(Collider* other) {
  if (other && other->gameObject()->CompareTag(kLadderTag)) climbing_ = true;
}

void PlayerController::OnTriggerExit(Collider* other) {
  if (other && other->gameObject()->CompareTag(kLadderTag)) climbing_ = false;
}

void PlayerController::Reflect(TypeBuilder<PlayerController>& t) {
  SNIPER_FIELDS(t, PlayerController, speed, gravity, wantedLockMode);
  t.Field("climbing", &PlayerController::climbing_);
}
SNIPER_COMPONENT(PlayerController)

}  // namespace sniper
