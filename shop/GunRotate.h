#pragma once
// The turntable of a gun model in the menu: an idle spin about the model's
// own up axis, turning by drag, a snap back to the resting orientation when
// stopped or deactivated, and an easing back to it while the workshop is open.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class GunRotate : public Behaviour {
 public:
  int speed = 15;            // idle spin, degrees per second
  float rotatespeed = 2;     // drag turn, degrees per unit of the horizontal pointer axis
  bool check = false;        // the pointer is dragging the model
  bool check2 = false;       // the idle spin is stopped
  bool gunrotation = false;  // easing back to the resting orientation
  Vec3 pos{0, 0, 0};         // resting world position and orientation
  Quat rot{1, 0, 0, 0};

  // Pointer movement in pixels that makes one unit of the "Mouse X" axis.
  static constexpr float kPixelsPerAxisUnit = 10.0f;
  static constexpr float kReturnRate = 2.0f;  // fraction of the way back per second

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Drag notifications, forwarded by the view's drag area.
  void Drag(float mouseX);
  void EndDrag();

  void rotationStop();
  void rotationStart();

  static void Reflect(TypeBuilder<GunRotate>& t);

 private:
  void Record();
};

}  // namespace sniper
