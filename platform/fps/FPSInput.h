#pragma once
// What the first-person framework and the weapons read of the player's input
// record. The game's input component implements it; neither sees the game's
// own class, so platform code stays free of game headers.
#include "platform/core/Behaviour.h"

namespace sniper {

struct FPSInputState {
  float moveX = 0, moveY = 0;  // -1..1
  float lookX = 0, lookY = 0;  // look deltas of this frame
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool zoomHold = false;
  bool fireHold = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool toggleCameraDown = false;
  bool deadzonePress = false;
  // The weapon's buttons.
  bool firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool xboxDpadUpPress = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool zoomPress = false;
  bool grenadeHold = false;
};

class FPSInput {
 public:
  virtual ~FPSInput() = default;
  virtual FPSInputState InputState() const = 0;
  // The scope reports whether it is in (zoom-release firing shoots only then).
  virtual void SetScopeReady(bool ready) = 0;

  // The input record on an object, or null.
  static FPSInput* On(const GameObject* go);
  static Behaviour* ComponentOn(const GameObject* go);
};

}  // namespace sniper
