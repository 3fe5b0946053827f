#pragma once
// The demo scene's player: walks with the keys or the on-screen stick, looks
// with the mouse, the look pad or a gamepad, zooms the camera's field of view
// like a scope, and answers the fire button with a muzzle flash and a count.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Camera;
class ParticleSystem;
class Text;

class DemoWalker : public Behaviour {
 public:
  float moveSpeed = 3.0f;           // metres per second
  float lookSpeed = 1.5f;           // degrees per unit of the look axes
  float stickLookSpeed = 120.0f;    // degrees per second at full stick
  float normalFieldOfView = 60.0f;  // degrees
  float scopeFieldOfView = 12.0f;   // degrees while zoomed
  float maxPitch = 80.0f;           // degrees up or down
  Ref<Camera> view;                 // pitches; this object yaws
  Ref<GameObject> scopeOverlay;     // shown while zoomed
  Ref<GameObject> weapon;           // hidden while zoomed: the eye is at the scope
  Ref<Text> statusText;
  Ref<ParticleSystem> muzzleFlash;
  int shots = 0;

  void Start() override;
  void Update() override;
  // The HUD button: a scope that stays on until pressed again.
  void ToggleScope();
  bool zoomed() const { return zoomed_; }

  static void Reflect(TypeBuilder<DemoWalker>& t);

 private:
  float yaw_ = 0, pitch_ = 0;
  bool scopeLatched_ = false;
  bool zoomed_ = false;
};

}  // namespace sniper
