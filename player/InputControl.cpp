/*
 * Polls touch, pad and button input once per frame into a record of fields, which InputState
 * copies into the struct handed to its reader. Update runs in a fixed order: movement, look, fire
 * and d-pad first, then either the release-to-shoot mode, which stops there, or the remaining
 * buttons. Deadzone and acceleration shape the sticks before they are added to button and mouse
 * input. An open dialog blocks firing in both modes.
 */
#include "player/InputControl.h"

#include <cmath>

#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/input/TouchInput.h"

namespace sniper {

// Shared by all instances and cleared on Awake, so permission to shoot does not carry over from an
// earlier scene.
bool InputControl::canShoot = false;

void InputControl::Reflect(TypeBuilder<InputControl>& t) {
  SNIPER_FIELDS(t, InputControl,
                FPSPlayerComponent, deadzone, deactivateVpad, zoomtoggle, fireHold, firePress, zoomHold, reloadPress,
                fireModePress, jumpHold, jumpPress, crouchHold, proneHold, sprintHold, leanLeftHold, leanRightHold,
                useHold, usePress, usePressUp, toggleCameraHold, toggleCameraDown, grenadeHold, meleePress,
                flashlightPress, holsterPress, dropPress, bulletTimePress, deadzonePress, helpPress, menuPress,
                pausePress, selectNextPress, selectPrevPress, selectGrenPress, selectWeap1Press, selectWeap2Press,
                selectWeap3Press, selectWeap4Press, selectWeap5Press, selectWeap6Press, selectWeap7Press,
                selectWeap8Press, selectWeap9Press, selectWeap0Press, leftHold, rightHold, forwardHold, backHold,
                zoomPress, moveHold, movePress, throwHold, moveXButton, moveYButton, moveInput, lookInput, moveX, moveY,
                lookX, lookY, mouseWheel, xboxDpadLeftHold, xboxDpadRightHold, xboxDpadUpHold, xboxDpadDownHold,
                xboxDpadLeftPress, xboxDpadRightPress, xboxDpadUpPress, xboxDpadDownPress, xbdpLstate, xbdpRstate,
                xbdpUstate, xbdpDstate);
  // DelayedZoom is registered under the same name that Start passes to Invoke; rename both
  // together.
  t.Method("AccelerateInput", &InputControl::AccelerateInput)
      .Method("DelayedZoom", &InputControl::DelayedZoom)
      .Method("ToggleZoom", &InputControl::ToggleZoom);
}
SNIPER_COMPONENT(InputControl)

void InputControl::Awake() { canShoot = false; }

// The player must sit on this same object; without it Update polls nothing and keeps fireHold
// false. In release-to-shoot mode the zoom switches on by itself after 4 seconds.
void InputControl::Start() {
  FPSPlayerComponent = GetComponent<FPSPlayer>();
  if (deactivateVpad) Invoke("DelayedZoom", 4.0f);
}

// The factors 0.125 and 8 cancel, leaving input times its own size times 60 frame times. At 60
// frames a second 0.5 becomes 0.25 and -0.5 becomes -0.25, so small tilts aim finely while full
// tilt stays 1.
float InputControl::AccelerateInput(float input) {
  return input * 0.125f * (std::fabs(input) * 8.0f) * Time::smoothDeltaTime() * 60.0f;
}

void InputControl::DelayedZoom() {
  Log::Info("DelayedZoom");
  zoomHold = true;
}

// zoomHold takes the toggle's old value before the toggle flips, so successive calls alternate.
// With zoomtoggle true, the first call zooms in and the second zooms out.
void InputControl::ToggleZoom() {
  zoomHold = zoomtoggle;
  zoomtoggle = !zoomtoggle;
}

// Works on the stick's length, not on each axis, so the direction is kept. The rest is stretched
// to start from 0 at the edge: with a deadzone of 0.25, a length of 0.625 becomes 0.375 / 0.75 =
// 0.5, and a length of 1 stays 1.
Vec2 InputControl::ApplyDeadzone(Vec2 stick, float deadzone) {
  const float length = glm::length(stick);
  if (length < deadzone) return Vec2(0, 0);
  return (stick / length) * ((length - deadzone) / (1.0f - deadzone));
}

namespace {

// Every name the record polls, looked up once per input system.
const InputName kLeft("Left");
const InputName kRight("Right");
const InputName kForward("Forward");
const InputName kBack("Back");
const InputName kJoystickMoveX("Joystick Move X");
const InputName kJoystickMoveY("Joystick Move Y");
const InputName kJoystickLookX("Joystick Look X");
const InputName kJoystickLookY("Joystick Look Y");
const InputName kMouseX("Mouse X");
const InputName kMouseY("Mouse Y");
const InputName kXboxRTrigger("Xbox R Trigger");
const InputName kFire("Fire");
const InputName kXboxDpadX("Xbox Dpad X");
const InputName kXboxDpadY("Xbox Dpad Y");
const InputName kZoom("Zoom");
const InputName kMouseScrollWheel("Mouse Scroll Wheel");
const InputName kReload("Reload");
const InputName kFireMode("Fire Mode");
const InputName kJump("Jump");
const InputName kCrouch("Crouch");
const InputName kProne("Prone");
const InputName kSprint("Sprint");
const InputName kLeanLeft("Lean Left");
const InputName kLeanRight("Lean Right");
const InputName kUse("Use");
const InputName kToggleCamera("Toggle Camera");
const InputName kThrowGrenade("Throw Grenade");
const InputName kMeleeAttack("Melee Attack");
const InputName kToggleFlashlight("Toggle Flashlight");
const InputName kHolsterWeapon("Holster Weapon");
const InputName kDropWeapon("Drop Weapon");
const InputName kBulletTime("Bullet Time");
const InputName kToggleDeadzoneAiming("Toggle Deadzone Aiming");
const InputName kHelp("Help");
const InputName kMainMenu("Main Menu");
const InputName kPause("Pause");
const InputName kSelectNextWeapon("Select Next Weapon");
const InputName kSelectPreviousWeapon("Select Previous Weapon");
const InputName kSelectNextGrenade("Select Next Grenade");
const InputName kSelectWeapon0("Select Weapon 0");
// Counted from zero: element 0 is weapon 1. Weapon 0 has its own name above and is polled apart
// from the loop.
const InputName kSelectWeapon[] = {InputName("Select Weapon 1"), InputName("Select Weapon 2"), InputName("Select Weapon 3"),
                                    InputName("Select Weapon 4"), InputName("Select Weapon 5"), InputName("Select Weapon 6"),
                                    InputName("Select Weapon 7"), InputName("Select Weapon 8"), InputName("Select Weapon 9")};

// One d-pad axis: a hold each frame, a press on the first frame only.
void DpadAxis(float value, bool& posHold, bool& negHold, bool& posPress, bool& negPress, bool& posLatch,
              bool& negLatch) {
  // The latch remembers that the direction was already down. Values of 1, 1, 0, 1 over four frames
  // give a press of true, false, false, true, while the hold is true, true, false, true.
  if (value > 0) {
    posHold = true;
    negHold = false;
    // Dropping the opposite latch lets a direct swing from one side to the other count as a new
    // press without passing through the centre.
    negLatch = false;
    if (posLatch) {
      posPress = false;
    } else {
      posPress = true;
      posLatch = true;
    }
  } else if (value < 0) {
    posHold = false;
    negHold = true;
    posLatch = false;
    if (negLatch) {
      negPress = false;
    } else {
      negPress = true;
      negLatch = true;
    }
  } else {
    // Back at the centre, both latches open so that the same direction can press again.
    posHold = negHold = posPress = negPress = posLatch = negLatch = false;
  }
}

}  // namespace

void InputControl::Update() {
  // 1.
  FPSPlayer* player = FPSPlayerComponent;
  // Only fireHold is cleared here, so a finger still down cannot keep firing through a restart;
  // the other fields keep the values of the last full poll.
  if (!player || player->restarting) {
    fireHold = false;
    return;
  }
  // 2.
  leftHold = TouchInput::GetButton(kLeft);
  rightHold = TouchInput::GetButton(kRight);
  forwardHold = TouchInput::GetButton(kForward);
  backHold = TouchInput::GetButton(kBack);
  // Opposite buttons held together cancel to 0 instead of one side winning.
  moveXButton = (leftHold && !rightHold) ? -1.0f : ((rightHold && !leftHold) ? 1.0f : 0.0f);
  moveYButton = (forwardHold && !backHold) ? 1.0f : ((backHold && !forwardHold) ? -1.0f : 0.0f);
  // 3.
  moveInput = ApplyDeadzone(Vec2(TouchInput::GetAxis(kJoystickMoveX), TouchInput::GetAxis(kJoystickMoveY)), deadzone);
  // 4. Acceleration first, then the dead zone.
  lookInput = Vec2(AccelerateInput(TouchInput::GetAxis(kJoystickLookX)),
                   AccelerateInput(TouchInput::GetAxis(kJoystickLookY)));
  // The threshold meets the accelerated value, not the raw one. At 60 frames a second and a
  // deadzone of 0.25, the stick must pass about 0.5 before the view turns.
  lookInput = ApplyDeadzone(lookInput, deadzone);
  // 5-6.
  moveX = Mathf::Clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  // Button and stick add up, so a button at 1 with the stick at 0.5 gives 1.5 and is held to 1;
  // using both is no faster than one.
  moveY = Mathf::Clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  // Mouse and stick are summed without a clamp, so a quick swipe keeps its full size.
  lookX = TouchInput::GetAxisRaw(kMouseX) + lookInput.x;
  lookY = TouchInput::GetAxisRaw(kMouseY) + lookInput.y;
  // 7. No shot while a dialog holds the screen (briefing, pause, results).
  const bool dialog = UIController::AnyDialogOpen();
  // The trigger is an axis and needs more than 0.1, so slight resting travel does not fire. In
  // release-to-shoot mode fireHold is left for the zoom button below to set.
  if (!deactivateVpad)
    fireHold = !dialog && (TouchInput::GetAxisRaw(kXboxRTrigger) > 0.1f || TouchInput::GetButton(kFire));
  // 8-9.
  DpadAxis(TouchInput::GetAxisRaw(kXboxDpadX), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
           xboxDpadLeftPress, xbdpRstate, xbdpLstate);
  // Positive is up here and right on the other axis; the arguments must stay in positive, negative
  // order or the directions swap.
  DpadAxis(TouchInput::GetAxisRaw(kXboxDpadY), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress,
           xboxDpadDownPress, xbdpUstate, xbdpDstate);
  // 10. Zoom-release style: lifting the finger from the zoom button shoots.
  if (deactivateVpad) {
    // True only in the frame of the release, so one lift gives one frame of fire, and only while
    // canShoot is set.
    fireHold = TouchInput::GetButtonUp(kZoom) && canShoot && !dialog;
    // Leaving here skips the zoomHold assignment below, so the zoom set by DelayedZoom or
    // ToggleZoom lasts in this mode.
    return;
  }
  // 11.
  mouseWheel = TouchInput::GetAxis(kMouseScrollWheel);
  firePress = !dialog && TouchInput::GetButtonDown(kFire);
  // Written every frame in the normal mode, so a value set by ToggleZoom lasts only until this
  // line runs again.
  zoomHold = !dialog && TouchInput::GetButtonDown(kZoom);
  reloadPress = TouchInput::GetButtonDown(kReload);
  fireModePress = TouchInput::GetButtonDown(kFireMode);
  jumpHold = TouchInput::GetButton(kJump);
  jumpPress = TouchInput::GetButtonDown(kJump);
  crouchHold = TouchInput::GetButton(kCrouch);
  proneHold = TouchInput::GetButton(kProne);
  sprintHold = TouchInput::GetButton(kSprint);
  leanLeftHold = TouchInput::GetButton(kLeanLeft);
  leanRightHold = TouchInput::GetButton(kLeanRight);
  useHold = TouchInput::GetButton(kUse);
  usePress = TouchInput::GetButtonDown(kUse);
  usePressUp = TouchInput::GetButtonUp(kUse);
  toggleCameraHold = TouchInput::GetButton(kToggleCamera);
  toggleCameraDown = TouchInput::GetButtonDown(kToggleCamera);
  grenadeHold = TouchInput::GetButton(kThrowGrenade);
  meleePress = TouchInput::GetButtonDown(kMeleeAttack);
  flashlightPress = TouchInput::GetButtonDown(kToggleFlashlight);
  holsterPress = TouchInput::GetButtonDown(kHolsterWeapon);
  dropPress = TouchInput::GetButtonDown(kDropWeapon);
  bulletTimePress = TouchInput::GetButtonDown(kBulletTime);
  deadzonePress = TouchInput::GetButtonDown(kToggleDeadzoneAiming);
  helpPress = TouchInput::GetButtonDown(kHelp);
  menuPress = TouchInput::GetButtonDown(kMainMenu);
  pausePress = TouchInput::GetButtonDown(kPause);
  selectNextPress = TouchInput::GetButtonDown(kSelectNextWeapon);
  selectPrevPress = TouchInput::GetButtonDown(kSelectPreviousWeapon);
  selectGrenPress = TouchInput::GetButtonDown(kSelectNextGrenade);
  // The order must match kSelectWeapon, because the loop pairs the two by index: i = 0 fills
  // selectWeap1Press from "Select Weapon 1".
  bool* weapons[] = {&selectWeap1Press, &selectWeap2Press, &selectWeap3Press, &selectWeap4Press, &selectWeap5Press,
                     &selectWeap6Press, &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
  for (int i = 0; i < 9; ++i) *weapons[i] = TouchInput::GetButtonDown(kSelectWeapon[i]);
  selectWeap0Press = TouchInput::GetButtonDown(kSelectWeapon0);
  // The pause screen belongs to the in-game interface.
  if (pausePress)
    if (UIController* ui = UIController::instence.Get()) ui->OnPauseKey();
}

// A copy by value of the last poll; later changes to the record do not reach it. Only part of the
// record is passed on: a new field must be added here as well as in Update to reach the reader.
FPSInputState InputControl::InputState() const {
  FPSInputState s;
  s.moveX = moveX;
  s.moveY = moveY;
  s.lookX = lookX;
  s.lookY = lookY;
  s.jumpPress = jumpPress;
  s.crouchHold = crouchHold;
  s.proneHold = proneHold;
  s.sprintHold = sprintHold;
  s.zoomHold = zoomHold;
  s.fireHold = fireHold;
  s.leanLeftHold = leanLeftHold;
  s.leanRightHold = leanRightHold;
  s.toggleCameraDown = toggleCameraDown;
  s.deadzonePress = deadzonePress;
  s.firePress = firePress;
  s.reloadPress = reloadPress;
  s.fireModePress = fireModePress;
  s.xboxDpadUpPress = xboxDpadUpPress;
  s.meleePress = meleePress;
  s.flashlightPress = flashlightPress;
  s.zoomPress = zoomPress;
  s.grenadeHold = grenadeHold;
  return s;
}

}  // namespace sniper
