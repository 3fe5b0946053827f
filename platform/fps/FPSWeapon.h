#pragma once
// What the first-person framework reads of the current weapon (pose offsets,
// zoom, dead zone, shell data), and where the level screens find its
// ammunition. The game's weapon component implements it.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Math.h"

namespace sniper {

struct FPSWeaponInfo {
  bool unarmed = false;
  bool melee = false;  // a melee weapon (its swing delay is not zero)
  bool canZoom = true;
  bool imageZoom = false;  // zooming shows a scope overlay
  float zoomFOV = 55;      // degrees
  float zoomSensitivity = 0.3f;
  Vec3 unzoomPosition{-0.02f, 0.0127f, 0};
  Vec3 zoomPosition{-0.07f, 0.032f, 0};
  Vec3 sprintPosition{0.075f, 0.0075f, 0};
  float crouchYPosition = -0.005f, crouchXPosition = -0.005f, walkYPosition = -0.008f;
  float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
  float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;  // metres along the barrel per shot
  float lastShotTime = -16;  // game time of the last shot
  float horizontalDZ = 48, verticalDZUpper = 31, verticalDZLower = 12;  // degrees of dead-zone aiming
  int shellDuration = 5;  // seconds an ejected shell stays
  float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
};

// The weapon's own counters: the HUD shows them, a refill writes them.
struct FPSWeaponAmmo {
  int* bulletsLeft = nullptr;  // in the magazine
  int* ammo = nullptr;         // in reserve
  int* maxAmmo = nullptr;      // reserve capacity
};

class FPSWeapon {
 public:
  virtual ~FPSWeapon() = default;
  virtual FPSWeaponInfo WeaponInfo() const = 0;
  // None unless the weapon counts its ammunition.
  virtual FPSWeaponAmmo Ammunition() { return {}; }

  // Asked every frame: the remembered cast, not a cross-cast each time.
  static FPSWeapon* Of(Behaviour* b) { return ComponentCast<FPSWeapon>(b); }
};

}  // namespace sniper
