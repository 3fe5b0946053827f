#pragma once
// The player's vital state in the first-person framework: hit points and
// damage from enemies, death, invulnerability, the zoom state with the
// scope's field of view, HUD objects (ammunition counters, canvas, pain
// overlay), slow motion, and the moment the player last hit something.
//
// It finds its collaborators on the player object (walker, iron-sights, look,
// effects, input record) and the inventory under the main camera; game
// components (input record, inventory, weapon) are held as plain behaviours
// and reached through FPSInput / FPSWeapon or by registered method name.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class FPSRigidBodyWalker;
class Ironsights;
class SmoothMouseLook;
class WeaponEffects;
class WeaponPivot;
class CameraControl;
class Camera;

class FPSPlayer : public Behaviour {
 public:
  // Health.
  float hitPoints = 100;          // current health; at 0 the player is dead
  float maximumHitPoints = 100;
  bool invulnerable = false;      // damage is ignored (bullet time, continue screens)
  bool restarting = false;        // the level is being restarted: input is held back
  // Aiming.
  bool zoomed = false;            // the scope or iron sights are in
  bool canBackstab = false;       // the enemy in front is turned away (melee backstab)
  float defaultFov = 60;          // degrees, unzoomed
  float zoomFovSmoothTime = 0.09f;  // seconds to ease between the two fields of view
  // HUD.
  bool showAmmo = true;
  Ref<GameObject> ammoUiObj;       // ammunition counter (an AmmoText)
  Ref<GameObject> ammoUiObjShadow; // its shadow copy
  Ref<GameObject> canvasObj;       // the HUD canvas, hidden during bullet time
  Ref<GameObject> painFadeObj;     // full-screen image flashed on damage
  float painFadeAlpha = 0.55f;     // overlay alpha right after a hit
  float painFadeSpeed = 1.5f;      // alpha lost per second
  // Slow motion.
  float sloMoTimeScale = 0.35f;    // time scale while slow motion runs
  bool bulletTimeActive = false;   // a slow-motion period is running
  // Hits.
  float lastHitTime = -16;         // game time the player last damaged something
  float lastDamageTime = -16;      // game time the player last took damage
  Vec3 lastDamageFrom{0, 0, 0};    // where that damage came from (the shooter's muzzle)
  bool lastDamageFromKnown = false;  // the last damage had a source (the HUD's hit-direction cue)
  bool dead = false;               // death has been reported

  // Collaborators, found before the first frame tick.
  Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  Ref<Ironsights> IronsightsComponent;
  Ref<Behaviour> PlayerWeaponsComponent;  // the inventory (a game component)
  Ref<Behaviour> InputComponent;          // the input record (a game component)
  Ref<SmoothMouseLook> MouseLookComponent;
  Ref<WeaponEffects> WeaponEffectsComponent;
  Ref<WeaponPivot> WeaponPivotComponent;
  Ref<Behaviour> WeaponBehaviorComponent;  // the current weapon, set by the inventory

  static void Reflect(TypeBuilder<FPSPlayer>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Damage from enemies and the world. Ignored while invulnerable or dead.
  void ApplyDamage(float damage);
  // The same, from a shooter at `from` (the HUD shows where hits come from).
  void ApplyDamageFrom(float damage, const Vec3& from);
  // Restores hit points, up to the maximum.
  void HealPlayer(float amount);
  // Records that the player just hit something.
  void UpdateHitTime();
  // Slow motion for `duration` real seconds; a running one is extended.
  Routine ActivateBulletTime(float duration);
  // Starts the routine above by name, so other components need not hold it.
  void StartBulletTime(float duration);

  // The zoom was just taken in or out by this component.
  bool zoomApplied() const { return zoomApplied_; }
  // Finds the framework pieces again (after a rig change).
  void FindComponents();

 private:
  void Die();
  void TakeDamage(float damage);
  void ApplyZoomState();
  void UpdateFov();
  void UpdatePainFade();

  bool zoomApplied_ = false;  // zoom side effects (input, scope overlay) done for `zoomed`
  bool prevZoomHold_ = false;
  float zoomHoldStart_ = 0;
  float fovVelocity_ = 0;
  float painAlpha_ = 0;
  double sloMoUntil_ = 0;  // real time
};

}  // namespace sniper
