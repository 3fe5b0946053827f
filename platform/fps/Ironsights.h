#pragma once
// Places the current weapon in front of the camera: hip, aimed (zoomed),
// sprint and crouch poses, the rise after a switch and the dip while
// climbing, walk bob and sideways sway from look input. Also holds the shared
// reload flag and the zoom mode that the player component follows.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CamAndWeapAnims;
class FPSPlayer;
class FPSRigidBodyWalker;

// How the zoom button works: toggle on each press, zoomed while held, or both
// (a tap toggles, a long hold zooms until released).
enum class ZoomMode { toggle = 0, hold = 1, both = 2 };

class Ironsights : public Behaviour {
 public:
  ZoomMode zoomMode = ZoomMode::both;
  bool reloading = false;        // a reload is running (set and cleared by the weapon)
  float switchMove = 0;          // vertical offset while switching weapons, metres (scaled by 0.1)
  float climbMove = 0;           // vertical offset while climbing, metres (scaled by 0.1)
  float side = 0;                // current sideways sway, -1..1
  Vec3 weapAngleBobAmt{1, 1, 1}; // how much of the animated weapon angles is applied, per axis
  float poseSmoothTime = 0.08f;  // seconds to ease between poses
  float swayAmount = 0.02f;      // sway per unit of look input
  float bobSpeed = 9.0f;         // radians per second of walk bob at walking speed
  float bobAmount = 0.006f;      // metres of walk bob
  float kickBackRecovery = 12;   // 1/s: how fast the shot's push back recovers
  Ref<Transform> gun;            // the current weapon (set by the inventory)
  Ref<GameObject> gunObj;
  Ref<Behaviour> WeaponBehaviorComponent;  // the current weapon component (a game component)
  Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<FPSRigidBodyWalker> FPSWalkerComponent;

  static void Reflect(TypeBuilder<Ironsights>& t);

  void Awake() override;
  void Update() override;

  // The local position the weapon eases towards this frame (before bob and kick).
  Vec3 PoseTarget() const;

 private:
  Vec3 position_{0, 0, 0};
  Vec3 velocity_{0, 0, 0};
  float bobPhase_ = 0;
  float kickBack_ = 0;
  float lastShot_ = -16;
  Ref<Transform> lastGun_;
};

}  // namespace sniper
