#pragma once
// Moves the player on a CharacterController: walk, sprint, crouch, prone and
// jump, relative to the direction the main camera faces, and publishes the
// movement state other components read (the weapon decides its posture from
// it). Reads the input record through FPSInput.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CharacterController;
class Transform;

class FPSRigidBodyWalker : public Behaviour {
 public:
  // Configuration.
  Ref<CharacterController> capsule;   // the player's capsule; taken from this object when empty
  Ref<Transform> cameraPivot;         // raised and lowered with stance; the first child when empty
  float walkSpeed = 4.0f;             // m/s
  float sprintSpeed = 6.5f;           // m/s
  float crouchSpeed = 2.0f;           // m/s
  float proneSpeed = 0.9f;            // m/s
  float jumpSpeed = 4.5f;             // m/s upwards at take-off
  float standingHeight = 1.8f;        // capsule height, metres
  float crouchHeight = 1.15f;         // metres
  float proneHeight = 0.6f;           // metres
  float standingCamHeight = 0.7f;     // camera pivot height above the capsule centre, metres
  float crouchCamHeight = 0.15f;      // metres
  float proneCamHeight = -0.5f;       // metres
  float camHeightSmoothTime = 0.12f;  // seconds
  bool forwardSprintOnly = true;      // sprint only while moving forward
  bool sprintReload = false;          // reloading is allowed while sprinting

  // Movement state, refreshed every frame tick.
  float inputX = 0, inputY = 0;  // move input of this frame, -1..1
  bool moving = false;           // there is move input
  bool grounded = true;
  bool jumping = false;          // airborne after a jump
  bool crouched = false;
  bool prone = false;
  bool proneRisen = false;       // rising from prone, until the camera is back at standing height
  bool sprintActive = false;
  bool canRun = false;           // sprint conditions hold (sprint asked, moving, standing, grounded)
  bool cancelSprint = false;     // sprint asked but firing or aiming takes precedence
  bool hideWeapon = false;       // the weapon is lowered out of sight (written by the weapon too)
  bool lowerGunForClimb = false; // climbing: the gun is lowered
  bool lowerGunForSwim = false;  // swimming: the gun is lowered
  bool holdingObject = false;    // carrying an object with both hands
  bool holdingBreath = false;    // the head is under water
  float fallingDistance = 0;     // metres fallen since leaving the ground
  float midPos = 0.7f;           // current camera pivot height, metres
  float playerHeightMod = 0;     // extra height of this player over the standard one, metres
  Vec3 velocity{0, 0, 0};        // m/s of the last move

  static void Reflect(TypeBuilder<FPSRigidBodyWalker>& t);

  void Awake() override;
  void Update() override;

 private:
  void UpdateStance(bool crouchEdge, bool proneEdge);
  bool prevCrouch_ = false, prevProne_ = false;
  float verticalSpeed_ = 0;
  float airborneStartY_ = 0;
  float camVelocity_ = 0;
};

}  // namespace sniper
