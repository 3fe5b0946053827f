#pragma once
// The player's input record. Once per frame tick it polls the named buttons
// and axes of the touch-controls facade, combines them with mouse and
// controller axes, and publishes flat state fields that the weapon, the
// inventory and the first-person framework read instead of the devices.
//
// Two firing styles: normally the fire button (or the right trigger) fires
// and the zoom button zooms; in the zoom-release style (deactivateVpad) the
// scope stays in and lifting the finger from the zoom button fires, while
// the scope reports it is in (canShoot).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/fps/FPSInput.h"

namespace sniper {

class FPSPlayer;

class InputControl : public Behaviour, public FPSInput {
 public:
  // References and mode.
  Ref<FPSPlayer> FPSPlayerComponent;  // on the same object; found before the first frame tick
  float deadzone = 0.2f;              // radius of the circular dead zone of both on-screen sticks
  bool deactivateVpad = false;        // zoom-release firing style
  bool zoomtoggle = false;            // flipped by ToggleZoom
  static bool canShoot;               // zoom-release style: a zoom release fires only while set

  // Buttons. Held: every frame it is down; press: the frame it went down;
  // release: the frame it went up.
  bool fireHold = false;
  bool firePress = false;
  bool zoomHold = false;  // a press of "Zoom" (despite the name); also set by DelayedZoom and ToggleZoom
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool deadzonePress = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  bool zoomPress = false;  // never written
  bool moveHold = false;   // never written
  bool movePress = false;  // never written
  bool throwHold = false;  // never written

  // Analog state.
  float moveXButton = 0;  // -1, 0 or 1 from the direction buttons
  float moveYButton = 0;
  Vec2 moveInput{0, 0};   // move stick after the dead zone
  Vec2 lookInput{0, 0};   // look stick after acceleration and dead zone
  float moveX = 0;        // final movement, -1..1
  float moveY = 0;
  float lookX = 0;        // final look deltas of this frame
  float lookY = 0;
  float mouseWheel = 0;

  // Controller d-pad: held, first frame only, and the latches that remember
  // a direction was already reported.
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
  bool xbdpLstate = false;
  bool xbdpRstate = false;
  bool xbdpUstate = false;
  bool xbdpDstate = false;

  static void Reflect(TypeBuilder<InputControl>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // input * |input|, scaled to a 60-frames-per-second step of the smoothed frame time.
  float AccelerateInput(float input);
  void DelayedZoom();
  void ToggleZoom();

  // The dead zone of the on-screen sticks, as applied to one stick.
  static Vec2 ApplyDeadzone(Vec2 stick, float deadzone);

  // FPSInput.
  FPSInputState InputState() const override;
  void SetScopeReady(bool ready) override { canShoot = ready; }
};

}  // namespace sniper
