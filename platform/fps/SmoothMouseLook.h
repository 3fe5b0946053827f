#pragma once
// Turns the view from the look deltas of the input record: yaw and pitch of
// the object it sits on (the camera pivot), within limits, scaled by the
// stored sensitivity, plus the view recoil the weapon adds. With dead-zone
// aiming on, look input first moves the aim inside the weapon's dead zone and
// only turns the view once it reaches the edge.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class FPSPlayer;

class SmoothMouseLook : public Behaviour {
 public:
  float sensitivity = 3.0f;       // from the stored "mouseSensitivity", read every frame tick
  float sensitivityAmt = 3.0f;    // sensitivity in effect this frame (zoom lowers it)
  float smoothSpeed = 0.35f;      // 0..1 share of the remaining turn applied per 60 Hz frame; 1 = none
  float minimumX = -360, maximumX = 360;  // horizontal look limits, degrees
  float minimumY = -85, maximumY = 85;    // vertical look limits, degrees
  float rotationX = 0;            // current yaw, degrees
  float rotationY = 0;            // current pitch, degrees (up positive)
  float inputY = 0;               // pitch as applied this frame, degrees (up positive)
  float recoilX = 0, recoilY = 0; // accumulated view recoil, degrees, added to the look angles
  float recoilRecoverySpeed = 4;  // share of the recoil recovered per second
  bool dzAiming = false;          // dead-zone aiming
  float dzX = 0, dzY = 0;         // aim offset inside the dead zone, degrees
  Ref<FPSPlayer> FPSPlayerComponent;  // the player (for zoom and input); found when empty

  static void Reflect(TypeBuilder<SmoothMouseLook>& t);

  void Start() override;
  void Update() override;

  // Turns the view so that the main camera looks at `worldPoint` now, as if
  // the player had aimed there; recoil and dead-zone offsets are cleared.
  void AimAt(const Vec3& worldPoint);
  // The same at an object named by its scene path ("Soldier/Chest"), for
  // scenario steps and buttons; false (with a log line) when there is none.
  bool AimAtObject(const std::string& path);
  // Applies the current angles to the transform at once.
  void ApplyRotation();

 private:
  float targetX_ = 0, targetY_ = 0;  // angles the smoothing moves towards
  bool started_ = false;
};

}  // namespace sniper
