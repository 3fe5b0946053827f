#pragma once
// A smoothed mouse look on the engine's raw "Mouse X" and "Mouse Y" axes.
// On a camera under a body, the body turns left and right and the camera
// tilts up and down; alone, the object does both. The angles are kept
// absolute from where the object started, optionally clamped: within
// ±clampInDegrees/2 on each axis whose limit is below 360.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class PlayerMouseLook : public Behaviour {
 public:
  Vec2 clampInDegrees{360, 180};
  Vec2 sensitivity{2, 2};
  Vec2 smoothing{3, 3};
  Vec2 targetDirection{0, 0};           // the object's starting Euler angles (x, y)
  Vec2 targetCharacterDirection{0, 0};  // the body's starting Euler angles (x, y)
  Ref<GameObject> characterBody;        // the parent, found before the first frame tick

  Vec2 mouseAbsolute() const { return mouseAbsolute_; }

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<PlayerMouseLook>& t);

 private:
  Vec2 mouseAbsolute_{0, 0};
  Vec2 smoothMouse_{0, 0};
};

}  // namespace sniper
