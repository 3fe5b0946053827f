#pragma once
// The view kick of a playercontroller rig's camera: dorecoil(degrees) tips
// the view up at once, and it settles back over about a second. Applied
// after the look has set the camera's rotation for the frame.
#include "platform/core/Behaviour.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class camerarotate : public Behaviour {
 public:
  float kick = 0.0f;           // degrees of view kick now
  float maxKick = 30.0f;       // degrees
  float recoverySpeed = 4.0f;  // share of the kick recovered per second

  void dorecoil(float recoil);
  void LateUpdate() override;
  static void Reflect(TypeBuilder<camerarotate>& t);
};

}  // namespace sniper
