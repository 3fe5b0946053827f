/*
 * Turns each tick's input into movement, in an order that matters. Update reads the input and the
 * player's health, lets UpdateStance settle crouch and prone, decides on sprinting, then builds
 * one motion vector and hands it to the capsule. The stance comes first because the capsule's
 * height, the speed and the sprint test depend on it. Whether the capsule stood on ground after
 * the move is kept in grounded, which the next tick's jump and sprint tests use. Last, the camera
 * pivot eases towards the height of the stance.
 */
#include "platform/fps/FPSRigidBodyWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace sniper {

void FPSRigidBodyWalker::Reflect(TypeBuilder<FPSRigidBodyWalker>& t) {
  t.Field("capsule", &FPSRigidBodyWalker::capsule)
      .Field("cameraPivot", &FPSRigidBodyWalker::cameraPivot)
      .Field("walkSpeed", &FPSRigidBodyWalker::walkSpeed)
      .Field("sprintSpeed", &FPSRigidBodyWalker::sprintSpeed)
      .Field("crouchSpeed", &FPSRigidBodyWalker::crouchSpeed)
      .Field("proneSpeed", &FPSRigidBodyWalker::proneSpeed)
      .Field("jumpSpeed", &FPSRigidBodyWalker::jumpSpeed)
      .Field("standingHeight", &FPSRigidBodyWalker::standingHeight)
      .Field("crouchHeight", &FPSRigidBodyWalker::crouchHeight)
      .Field("proneHeight", &FPSRigidBodyWalker::proneHeight)
      .Field("standingCamHeight", &FPSRigidBodyWalker::standingCamHeight)
      .Field("crouchCamHeight", &FPSRigidBodyWalker::crouchCamHeight)
      .Field("proneCamHeight", &FPSRigidBodyWalker::proneCamHeight)
      .Field("camHeightSmoothTime", &FPSRigidBodyWalker::camHeightSmoothTime)
      .Field("forwardSprintOnly", &FPSRigidBodyWalker::forwardSprintOnly)
      .Field("sprintReload", &FPSRigidBodyWalker::sprintReload)
      .Field("inputX", &FPSRigidBodyWalker::inputX)
      .Field("inputY", &FPSRigidBodyWalker::inputY)
      .Field("moving", &FPSRigidBodyWalker::moving)
      .Field("grounded", &FPSRigidBodyWalker::grounded)
      .Field("jumping", &FPSRigidBodyWalker::jumping)
      .Field("crouched", &FPSRigidBodyWalker::crouched)
      .Field("prone", &FPSRigidBodyWalker::prone)
      .Field("proneRisen", &FPSRigidBodyWalker::proneRisen)
      .Field("sprintActive", &FPSRigidBodyWalker::sprintActive)
      .Field("canRun", &FPSRigidBodyWalker::canRun)
      .Field("cancelSprint", &FPSRigidBodyWalker::cancelSprint)
      .Field("hideWeapon", &FPSRigidBodyWalker::hideWeapon)
      .Field("lowerGunForClimb", &FPSRigidBodyWalker::lowerGunForClimb)
      .Field("lowerGunForSwim", &FPSRigidBodyWalker::lowerGunForSwim)
      .Field("holdingObject", &FPSRigidBodyWalker::holdingObject)
      .Field("holdingBreath", &FPSRigidBodyWalker::holdingBreath)
      .Field("fallingDistance", &FPSRigidBodyWalker::fallingDistance)
      .Field("midPos", &FPSRigidBodyWalker::midPos)
      .Field("playerHeightMod", &FPSRigidBodyWalker::playerHeightMod)
      .Field("velocity", &FPSRigidBodyWalker::velocity);
}
SNIPER_COMPONENT(FPSRigidBodyWalker)

void FPSRigidBodyWalker::Awake() {
  if (!capsule) capsule = GetComponent<CharacterController>();
  if (!cameraPivot) cameraPivot = transform()->firstChild();
  midPos = standingCamHeight;
  if (Transform* pivot = cameraPivot) {
    Vec3 p = pivot->localPosition();
    p.y = midPos;
    pivot->SetLocalPosition(p);
  }
}

// Applies at most one stance change per tick, prone before crouch when both keys go down together.
// Getting lower needs no test, while getting up needs fits to agree; otherwise the stance stays as
// it was and the player has to press again.
void FPSRigidBodyWalker::UpdateStance(bool crouchEdge, bool proneEdge) {
  CharacterController* body = capsule;
  auto fits = [&](float height) {
    // Standing up needs head room above the capsule.
    if (!body) return true;
    const float grow = height - body->height;
    if (grow <= 0) return true;
    const Vec3 top = transform()->position() + Vec3(0, body->height * 0.5f, 0);
    RaycastHit hit;
    return !Physics::SphereCast(top - Vec3(0, body->radius, 0), body->radius * 0.9f, Vector3::up, hit,
                                grow + body->radius * 0.1f, ~(1 << gameObject()->layer()));
  };
  if (proneEdge) {
    if (prone) {
      if (fits(standingHeight)) {
        prone = false;
        proneRisen = true;
      }
    } else {
      prone = true;
      crouched = false;
    }
  } else if (crouchEdge) {
    if (crouched) {
      if (fits(standingHeight)) crouched = false;
    } else if (prone) {
      if (fits(crouchHeight)) {
        prone = false;
        crouched = true;
        proneRisen = true;
      }
    } else {
      crouched = true;
    }
  }
  if (body) {
    // The feet stay where a standing capsule has them.
    const float height = prone ? proneHeight : (crouched ? crouchHeight : standingHeight);
    // With the defaults, crouching gives 1.8 - 1.15 = 0.65, so the centre moves down 0.325 and the
    // bottom lies at -0.325 - 0.575 = -0.9, just where the standing capsule has it. Without the
    // shift the shorter capsule would hang above the floor.
    const Vec3 center(0, -(standingHeight - height) * 0.5f, 0);
    if (body->height != height || body->center != center) {
      body->height = height;
      body->center = center;
      body->ShapeChanged();
    }
  }
}

void FPSRigidBodyWalker::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  if (!cameraPivot) cameraPivot = transform()->firstChild();
  const FPSInputState in = [&] {
    FPSInput* input = FPSInput::On(gameObject());
    return input ? input->InputState() : FPSInputState{};
  }();
  FPSPlayer* player = GetComponent<FPSPlayer>();
  const bool alive = !player || player->hitPoints > 0;
  inputX = alive ? in.moveX : 0.0f;
  inputY = alive ? in.moveY : 0.0f;
  moving = std::fabs(inputX) > 0.01f || std::fabs(inputY) > 0.01f;

  // A press is a key held now but not on the last tick, so the old values must be compared before
  // they are overwritten below. They are kept up to date for a dead player too.
  UpdateStance(alive && in.crouchHold && !prevCrouch_, alive && in.proneHold && !prevProne_);
  prevCrouch_ = in.crouchHold;
  prevProne_ = in.proneHold;

  const bool zoomed = player && player->zoomed;
  const bool wantsSprint = alive && in.sprintHold;
  canRun = wantsSprint && moving && grounded && !crouched && !prone && (!forwardSprintOnly || inputY > 0.1f);
  cancelSprint = canRun && (in.fireHold || zoomed);
  sprintActive = canRun && !cancelSprint;

  // Horizontal motion relative to where the camera faces.
  Camera* cam = Camera::main();
  Vec3 forward = cam ? cam->transform()->forward() : transform()->forward();
  // Looking up or down must not slow the walk, so height is dropped and the rest brought back to
  // length 1. A view straight down leaves nothing, hence the fallback to the world's forward.
  forward.y = 0;
  forward = Vector3::Normalized(forward);
  if (forward == Vector3::zero) forward = Vector3::forward;
  const Vec3 right(forward.z, 0, -forward.x);
  Vec3 wish = right * inputX + forward * inputY;
  // Both axes at full give a length of about 1.41, which is cut to 1 so that diagonals are no
  // faster; a half-pushed stick stays below 1 and walks slower.
  if (glm::length(wish) > 1) wish = Vector3::Normalized(wish);
  const float speed = prone ? proneSpeed : (crouched ? crouchSpeed : (sprintActive ? sprintSpeed : walkSpeed));
  Vec3 motion = wish * speed;

  if (grounded && alive && in.jumpPress && !prone && !crouched) {
    verticalSpeed_ = jumpSpeed;
    jumping = true;
    grounded = false;
    airborneStartY_ = transform()->position().y;
  }
  // Gravity is added on the ground too, and the clamp after the move brings the speed back to -1
  // m/s at the lowest. Stepping off a ledge therefore starts a fall from about that speed instead
  // of one built up while standing.
  verticalSpeed_ += Physics::gravity().y * dt;
  motion.y = verticalSpeed_;

  const float yBefore = transform()->position().y;
  if (CharacterController* body = capsule; body && body->isActiveAndEnabled()) {
    body->Move(motion * dt);
    const bool wasGrounded = grounded;
    grounded = body->isGrounded;
    if (grounded) {
      verticalSpeed_ = std::max(verticalSpeed_, -1.0f);  // stay pressed to the ground
      jumping = false;
      fallingDistance = 0;
    } else if (wasGrounded) {
      airborneStartY_ = yBefore;
    }
    velocity = body->velocity;
  } else {
    transform()->SetPosition(transform()->position() + Vec3(motion.x, 0, motion.z) * dt);
    grounded = true;
    jumping = false;
    verticalSpeed_ = 0;
    velocity = Vec3(motion.x, 0, motion.z);
  }
  // Counted from the height where the ground was left, so a jump adds nothing until the player
  // drops below its take-off point. Landing has already reset it to 0.
  if (!grounded) fallingDistance = std::max(0.0f, airborneStartY_ - transform()->position().y);

  // The eye follows the stance smoothly.
  const float target = prone ? proneCamHeight : (crouched ? crouchCamHeight : standingCamHeight);
  midPos = Mathf::SmoothDamp(midPos, target, camVelocity_, camHeightSmoothTime, dt);
  // Rising from prone into a crouch leaves the flag set until the player stands and the eye is
  // within 1 cm of full height.
  if (proneRisen && midPos >= standingCamHeight - 0.01f && !crouched && !prone) proneRisen = false;
  if (Transform* pivot = cameraPivot) {
    Vec3 p = pivot->localPosition();
    p.y = midPos;
    pivot->SetLocalPosition(p);
  }
}

}  // namespace sniper
