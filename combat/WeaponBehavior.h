#pragma once
// One weapon the player can hold. At once the weapon's configuration (the
// values a weapon template sets), its run-time state (ammunition, timers,
// fire-mode latches, recoil) and the logic that fires, resolves hits,
// reloads, kicks and poses it. Only the current weapon's object is active;
// the inventory calls InitializeWeapon when it is drawn.
//
// The definitions are spread by job: WeaponBehavior.cpp (set-up and small
// queries), WeaponBehaviorFields.cpp (field registration),
// WeaponBehaviorFiring.cpp (the trigger to the bullet, with WeaponHitResolver
// for what a bullet strikes), WeaponBehaviorFrame.cpp (the frame and late
// ticks: posture, buttons, pose), WeaponBehaviorEffects.cpp (flash, smoke,
// shells, tracers) and WeaponBehaviorReload.cpp.
//
// Fields are in declaration order of the weapon record; those marked "state"
// are run-time values that templates never set.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Ray.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class AmmoText;
class Animator;
class AudioClip;
class AudioSource;
class CamAndWeapAnims;
class CameraControl;
class CharacterController;
class FPSPlayer;
class FPSRigidBodyWalker;
class Ironsights;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class PlayerCharacter;
class Renderer;
class Rigidbody;
class SmoothMouseLook;
class WeaponEffects;
class WeaponPivot;

// One upgrade slot modelled on a weapon.
struct UpgradesOfWeaponfromPrefs {
  std::string name;                      // label only
  UpgradeType upgradeType = UpgradeType::Laser_0;
  std::vector<Ref<GameObject>> item;     // alternative parts; index 0 is fitted when nothing is bought
  static void ReflectStruct(TypeBuilder<UpgradesOfWeaponfromPrefs>& t);
};

// A further renderer with its own unpainted materials.
struct OtherWeaponPaint {
  Ref<Renderer> renderer;
  std::vector<std::shared_ptr<Material>> OriginalMaterial;
  Ref<GameObject> MeshEffect;            // optional glow
  static void ReflectStruct(TypeBuilder<OtherWeaponPaint>& t);
};

// The bullet model the action camera shows.
struct BulletComponents {
  Ref<Renderer> BulletRenderer;
  Ref<GameObject> MeshEffect;            // optional glow
  static void ReflectStruct(TypeBuilder<BulletComponents>& t);
};

class WeaponBehavior : public Behaviour, public FPSWeapon {
 public:
  // ---- upgrades, animation and collaborators ----
  std::vector<UpgradesOfWeaponfromPrefs> upgrades;
  std::string ReloadAnimation;           // camera trigger of a magazine reload; empty: chosen by weapon number
  Ref<Animator> PlayerModelAnim;         // third-person body (optional)
  Ref<Animator> tpPistolAnim, tpShotgunAnim, tpBowAnim;  // third-person weapon animators (optional)
  Ref<GameObject> playerObj;
  Ref<GameObject> weaponObj;             // the weapon holder with the weapon audio sources
  Ref<GameObject> ammoUiObj, ammoUiObjShadow;  // not used (the counters come from the player)
  Ref<AmmoText> AmmoText1, AmmoText2;    // state: the HUD counters
  Ref<Transform> myTransform;            // state
  Ref<Transform> mainCamTransform;
  Ref<FPSRigidBodyWalker> FPSWalkerComponent;  // state
  Ref<WeaponHolder> PlayerWeaponsComponent;  // the inventory
  Ref<Ironsights> IronsightsComponent;   // state
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<Behaviour> InputComponent;         // state: the input record (an FPSInput)
  Ref<SmoothMouseLook> MouseLookComponent;
  Ref<WeaponEffects> WeaponEffectsComponent;  // state
  Ref<CameraControl> CameraControlComponent;  // state
  Ref<WeaponPivot> WeaponPivotComponent;      // state
  Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;  // state
  Ref<PlayerCharacter> PlayerCharacterComponent;
  Ref<GameObject> weaponDropObj;         // pick-up spawned when dropped
  Ref<GameObject> weaponMesh;            // the visible model
  Vec3 initialWeaponMeshScale{1, 1, 1};  // state
  bool thirdpersonState = false;         // state: the model is shrunk for third-person view
  Vec3 weaponMeshInitalPos{0, 0, 0};     // state
  Ref<Animator> AnimatorComponent;       // on this object: sprint and idle
  Ref<Animator> WeaponAnimatorComponent; // on weaponMesh: fire, reload, ready, melee, pull
  Ref<Animator> CameraAnimatorComponent; // the main camera's

  // ---- inventory flags ----
  bool haveWeapon = false;
  bool cycleSelect = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;
  int weaponNumber = 0;

  // ---- ammunition, damage and rate ----
  int ammo = 150;                // reserve bullets
  int bulletsLeft = 0;           // bullets in the magazine
  int bulletsPerClip = 30;       // magazine capacity
  int bulletsToReload = 50;      // per reload step; = bulletsPerClip: magazine reload, less: shell by shell
  int maxAmmo = 999;             // reserve capacity
  int damage = 10;               // per projectile
  float damageAmt = 0;           // state: damage of the hit being resolved
  int force = 200;               // push given to struck bodies
  float range = 100;             // metres
  float rangeAmt = 0;            // state: reach of the melee cast being resolved
  float fireRate = 0.097f;       // seconds between shots
  int projectileCount = 1;       // above 1: shotgun pellets
  int hitCount = 0;              // state: flesh impacts drawn for the current shot
  int projectilePoolIndex = 0;   // 0: hitscan; else the pool slot of the projectile
  float projSpawnForward = 0.5f; // metres ahead of the camera a projectile starts

  // ---- physical projectiles ----
  Ref<GameObject> projectile;    // state: the projectile spawned last
  Ref<Rigidbody> projBody;       // state
  float projectileForce = 0;     // launch impulse
  bool pullProjectileForce = false;  // impulse scales with how long fire was held
  float minimumProjForce = 1.5f;
  float projectileForceAmt = 0;  // state: impulse of the last launch
  float projRotUp = 0, projRotSide = 0;  // random spin

  // ---- fire on release (bows, thrown weapons) ----
  bool fireOnRelease = false;
  bool fireOnReleaseState = false, doReleaseFire = false;
  bool doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
  float CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1;
  bool doCamPullAnim1 = false, doCamPullAnim2 = false;
  float CamPullAnim1speed = 1, CamPullAnim2speed = 1;
  bool useWeaponKick = true;
  float pullTime = 0.5f, pullTimer = 0.5f, releaseTime = 0.5f, releaseTimer = 0.5f;  // seconds; game times
  float maxHoldTime = 3;         // seconds of holding for full strength
  float fireHoldTimer = 0, fireHoldMult = 0;  // seconds held; share of full strength 0..1
  float pullBackAmt = 0;         // not used
  bool pullAnimState = false, releaseAnimState = false;
  float fuseTime = 2;            // seconds of a thrown grenade's fuse at zero draw

  // ---- fire modes and readiness ----
  bool fireModeSelectable = false;
  bool fireModeState = false;    // state: the mode button was released since the last switch
  bool semiAuto = false;
  bool semiState = false;        // state: the shot of this press was fired
  bool burstFire = false, burstAndAuto = false;
  int burstShots = 3;
  bool burstState = false, burstHold = false;  // state
  int burstShotsFired = 0;       // state
  bool silentShots = false;
  bool initialSilentShots = false;  // state
  bool fireableUnderwater = true;
  bool waterFireState = false;   // state
  bool unarmed = false;
  bool doReload = true;
  bool nonReloadWeapon = false;

  // ---- melee ----
  bool swingSide = false;
  float shootStartTime = -16;    // game time of the last shot
  bool showAimingCrosshair = true;
  bool showZoomedCrosshair = false;
  float meleeSwingDelay = 0;     // non-zero: a melee weapon; seconds from swing to hit test
  float tpMeleeSwingDelay = 1;
  bool offhandMeleeAttack = false;
  float meleeAttackTime = 0.3f;
  float offhandMeleeDelay = 0.15f;
  float offhandMeleeRange = 1.5f;  // metres
  float offhandMeleeDamage = 100;
  bool allowDownwardMelee = true;
  bool meleeIfNoAmmo = false;
  float lastMeleeTime = 0;
  bool meleeBlendState = false;  // state
  bool meleeActive = false;      // an off-hand strike is in progress

  // ---- dead-zone aiming, zoom, block and pose offsets ----
  float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;  // degrees
  bool canZoom = true;
  bool imageZoom = false;
  bool zoomIsBlock = false, canJumpZoom = false;
  bool hitCancelsBlock = true, slomoBackstab = true;
  float blockDefenseAmt = 0.5f, blockCoverage = 0.45f;
  bool onlyBlockMelee = false, shootFromBlock = false;
  float zoomFOV = 55;            // degrees while zoomed
  float zoomFOVTp = 0, zoomFOVDz = 53;
  float zoomSensitivity = 0.3f;
  bool fpZoomForTp = false, dropWillDupe = false;
  float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
  float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
  float blockRoll = 30;
  float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0;
  float backstabRoll = 30;

  // ---- roll, bob and sway ----
  float weapRollAmt = 1;         // state: target roll
  float rollAngleVel = 0, weapRollAmtSmoothed = 0, strafeSmoothed = 0;  // state
  float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f, walkYPosition = -0.008f;
  float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
  Vec3 walkBobAngles{1, 1, 1}, walkBobPosition{1, 1, 1};
  Vec3 sprintBobAngles{1, 1, 1}, sprintBobPosition{1, 1, 1};
  Vec3 zoomBobAngles{1, 1, 1}, zoomBobPosition{1, 1, 1};
  Vec3 crouchBobAngles{1, 1, 1}, crouchBobPosition{1, 1, 1};
  Vec3 proneBobAngles{1, 1, 1}, proneBobPosition{1, 1, 1};
  float swayAmountUnzoomed = 1, swayAmountZoomed = 1, idleSwayAmt = 1, swimIdleSwayAmt = 1, zoomIdleSwayAmt = 1;
  bool PistolSprintAnim = false;
  bool verticalWeapon = false;
  bool hideAnimState = false;    // state: the weapon is lowered
  float rollRot = 0, rollNeutralAngle = 0, initialRollAngle = 0;  // state
  float rollSwayAmt = 30;        // roll per unit of side sway
  float strafeRoll = 0.5f;       // roll per unit of strafe input
  float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
  int tpWeaponAnimType = 0;      // third-person set; 6 bow, 7 thrown
  bool tpUseShotgunAnims = false;
  bool tpOffhandMeleeIsBash = false;
  float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;

  // ---- masks, gun angles and timing ----
  int bulletMask = 0;            // layer bits shots and melee casts hit
  int liquidMask = 0;            // state: bulletMask without the water layer
  Vec3 gunAngleVel{0, 0, 0};     // state
  Vec3 gunAnglesTarget{0, 0, 0};
  Vec3 gunAngles{0, 0, 0};
  bool canShoot = true;          // state: may fire now (cleared while sprinting)
  bool shooting = false;         // a shot was fired within the last 0.2 s
  bool sprintAnimState = false, sprintState = false;
  float recoveryTime = 0;        // game time sprinting ended
  float horizontal = 0, vertical = 0;  // state: the walker's move input
  int bulletsNeeded = 0;         // state
  int bulletsReloaded = 0;       // shells loaded in this shell-by-shell reload
  float reloadTime = 1.75f;      // seconds per reload (or per shell)
  float reloadStartTime = 0, reloadEndTime = 0;  // state: game times
  bool reloadState = false;      // not used
  bool sprintReloadState = false;  // state
  float readyTime = 0.6f;        // seconds after drawing before firing
  float offhandThrowReadyMod = 0.4f;
  float readyTimeAmt = 0;        // current ready delay
  bool isOffhandThrow = false;   // being redrawn after an off-hand throw
  float recoveryTimeAmt = 0;     // delay after sprinting before firing
  float startTime = 0;           // game time the weapon was drawn
  float reloadLastTime = 1.2f;   // closing animation of a shell-by-shell reload, seconds
  float reloadLastStartTime = 0;
  bool lastReload = false;
  bool cantFireState = false;    // state: the cannot-fire click may play for this press

  // ---- shot geometry ----
  Ref<Transform> shotOrigin;     // optional muzzle point
  Vec3 origin{0, 0, 0};          // muzzle point, refreshed every frame tick
  Vec3 direction{0, 0, 0};       // spread direction of the projectile being fired
  float shotOriginDist = 0.5f;   // metres from the flash to the muzzle point
  Ray weaponRay;                 // camera along the weapon's forward axis, refreshed every frame tick
  Vec3 weaponLookDirection{0, 0, 1};  // camera to the point 20 m along weaponRay, unit
  Vec3 lookDirection{0, 0, 1};   // state: third-person aim direction

  // ---- muzzle flash, smoke and tracers ----
  Ref<Transform> muzzleFlash;    // optional
  float muzzleFlashReduction = 6.5f;  // state: flash alpha lost per second
  Color muzzleFlashColor{1, 1, 1, 0};
  Ref<GameObject> muzzleLightObj;  // optional
  float muzzleLightDelay = 0.1f, muzzleLightReduction = 100;
  Ref<Renderer> FPmuzzleRenderer;  // state
  Ref<Renderer> TPmuzzleRenderer;
  Ref<Renderer> muzzleRendererComponent;  // state
  Ref<Light> muzzleLightComponent;        // state
  Ref<Renderer> muzzleSmokeComponent;     // state
  Ref<Transform> thirdPersonSmokePos;
  bool fireActive = false;       // not used
  bool muzzActive = true;
  bool disableFiring = false;    // no firing in third-person view
  bool useBarrelSmoke = true;
  int barrelSmokeShots = 0;
  float smokeForward = 0.15f;
  Ref<ParticleSystem> barrelSmokeParticles;
  Vec3 barrelSmokeOffset{0, 0, 0};
  int bulletsJustFired = 0;      // state: shots in the current string of fire
  bool emitBarrelSmoke = false;  // not used
  float barrelSmokeTime = 0;     // not used
  float barrelSmokeDuration = 0.35f;
  bool barrelSmokeActive = false;  // state
  bool useMuzzleSmoke = true;
  Ref<ParticleSystem> muzzleSmokeParticles;
  Vec3 muzzleSmokeOffset{0, 0, 0};
  Color muzzleSmokeColor = Color::White();  // state
  float muzzleSmokeAlpha = 0.25f;
  bool useTracers = true;
  Vec3 tracerOffset{0, 0, 0};
  float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;

  // ---- weapon shading ----
  Ref<CharacterController> capsule;  // state: the player's capsule
  bool shadeWeapon = false;
  bool manualShadingMode = false;
  bool shaded = false;
  Ref<Transform> sunLightObj;    // state: from the inventory
  Vec3 litPos{0, 0, 0};          // state
  Ref<Renderer> ignoreMeshShading;  // not used
  std::vector<Ref<Renderer>> meshRenderers;  // state: every renderer under weaponMesh
  std::vector<std::shared_ptr<Material>> tempWeapMaterials;  // not used
  std::vector<std::shared_ptr<Material>> materialList;  // state: materials whose "_Color" is tinted
  float updateInterval = 0.25f;  // state: seconds between sun tests
  float lastUpdate = 0;          // state
  Color shadeColor;              // state: from the inventory
  Color smoothedColor = Color::White();  // state
  float initSpec = 0, smoothedSpec = 0;  // not used

  // ---- spread and recoil ----
  float shotSpread = 0;          // spread at the far end of a unit-length shot
  float shotSpreadAmt = 0;       // state
  Quat kickRotation{0, 0, 0, 0}; // all zero until the first kick
  float kickUp = 7, kickSide = 2, kickRoll = 15;  // degrees
  bool kickRollState = false;    // not used
  float kickUpAmt = 0, kickSideAmt = 0;  // state
  float kickRollAmt = 20;        // state
  float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
  bool useViewClimb = false;
  float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2;
  float randZkick = 0;

  // ---- ejected shells ----
  bool spawnShell = false;
  int shellRBPoolIndex = 0;
  Ref<GameObject> shell, shell2;  // state (shell2 not used)
  Vec3 shellEjectDirection{0, 0, 0};  // state
  Ref<Transform> shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP;
  Ref<Transform> shellEjectPos;  // state
  Vec3 shellScale{1, 1, 1};
  float shellEjectDelay = 0;
  float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
  float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
  int shellDuration = 5;         // seconds

  // ---- audio ----
  std::vector<Ref<AudioSource>> aSources;  // state: the sources of weaponObj, at least three
  Ref<AudioSource> firefx;       // state: aSources[0]
  Ref<AudioSource> otherfx;      // aSources[1]
  std::shared_ptr<AudioClip> fireSnd, meleeSnd;
  float fireVol = 0.9f;
  std::shared_ptr<AudioClip> reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
  std::shared_ptr<AudioClip> blockSound;  // not used
  double nextFireTime = 0, lastFireTime = 0;  // state: shot schedule
  double schedulingTime = 0.1;   // state: how far ahead a shot may be scheduled, seconds
  double firingPauseMinimumTime = 0.05;  // state: gap after which the schedule restarts from now
  Ref<AudioSource> autoFireAsource1, autoFireAsource2;  // state
  bool curAutofireAsource = false;  // state
  float firePitch = 0;           // state
  double time = 0, oldTime = 0;  // state: clock of the last fire decision; audio-clock sample
  float oldTimeChecked = 0;      // state
  bool audioDisabled = false;    // state: the audio clock is frozen; game time is used

  // ---- weapon light ----
  bool useLight = false;
  Ref<Transform> lightBaseObj;
  bool flipLightFacing = false;
  bool lightOnState = false;     // not used
  bool useZoomSwitch = false;
  bool lightOn = false;
  Ref<MeshRenderer> lightConeMesh;
  Ref<Light> spot, point;
  float pointRange2Cam = 8, pointRange1Cam = 0.2f;

  // ---- upgrade and cosmetic hooks ----
  std::shared_ptr<AudioClip> SilencedFire, orignalFire;
  std::vector<Ref<Renderer>> SkinRenderers;
  std::vector<std::shared_ptr<Material>> SkinMaterials;
  std::vector<Ref<GameObject>> MeshEffects;
  std::vector<OtherWeaponPaint> otherWeaponPaints;
  BulletComponents ActionBullet;

  static void Reflect(TypeBuilder<WeaponBehavior>& t);

  // Lifecycle: set-up before the first frame tick, the frame tick, and the
  // late tick (roll pose).
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void InitializeWeapon();
  // The stored upgrades of the selected gun, applied by the inventory at its
  // creation (the work is UpgradeApplication's).
  void SetUpgrades();
  void Fire();
  Routine FireOneShot();
  void HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast);
  Vec3 SprayDirection();
  void PlayerAltAutoFireSources(double playTime);
  void WeaponKick();
  void CancelWeaponPull(bool neutralAnim);
  void StopfireSound();
  bool CheckForReload();
  Routine Reload();

  // Shot effects, started by name with each shot: the flash with its light
  // and muzzle smoke, smoke drifting from a hot barrel, an ejected case from
  // the object pool, and a tracer along each bullet.
  Routine MuzzFlash();
  Routine BarrelSmoke();
  Routine SpawnShell();
  Routine EmitTracers(Vec3 tracerDirection);

  // Putting the weapon away ends its effect sequences mid-way: their flags
  // and the muzzle light must not stay behind.
  void OnDisable() override;

  FPSWeaponInfo WeaponInfo() const override;
  FPSWeaponAmmo Ammunition() override { return {&bulletsLeft, &ammo, &maxAmmo}; }

  // Physics layers and tags with a fixed meaning to hit resolution.
  static constexpr int kBodyPartLayer = 13;
  static constexpr int kBreakableLayer = 1;
  static constexpr int kDefaultLayer = 0;
  static constexpr int kWaterLayer = 18;

 private:
  // Tuning shared by the weapon's files (the set-up, firing, frame logic,
  // shot effects and reload each keep their own at their top).
  static constexpr float kFlashFadePellets = 2.0f;  // flash alpha lost per second: pellet guns
  static constexpr float kFlashFadeSemi = 3.5f;     // semi-automatic fire
  static constexpr float kFlashFadeAuto = 6.5f;     // automatic fire
  static constexpr float kLevelStartQuiet = 2.0f;   // seconds after a level load without draw or reload sequences
  static constexpr float kNoTime = -16.0f;          // game time of a reload step not taken
  static constexpr float kIdleSettled = 0.65f;      // idle-animation progress after which fire-mode and empty clicks answer
  static constexpr float kAimPointDistance = 20.0f; // metres along the aim to the point effects and aims head for

  static void Trigger(Animator* a, const char* name);
  static bool Initialised(Animator* a);
  static void SetSpeed(Animator* a, float speed);
  static void Enable(Behaviour* b, bool on);
  static Vec3 SafeNormalized(const Vec3& v);

  void FrameTick();
  void ReloadSupervision(float now);
  void Posture(float now);
  void ReadyPosture(float now, bool clearSprintReload);
  void FireButtonBookkeeping(float now);
  void FireModeButton(float now);
  void SprintAnimation(float now);
  void FlashAndLightFade(float dt, float now);
  void DrawAndRelease(float now, float dt);
  void OffhandStrike(float now);
  void TriggerDispatch(float now);
  void WeaponLight();
  void Shading(float now);
  void GunAngles();
  void RefreshAmmoText();
  void RefillPrompt();
  void FirstPersonBullet(const Vec3& camPos, const Vec3& camForward);
  void ThirdPersonBullet(const Vec3& camPos, const Vec3& camForward, const Vec3& aimFrom, float a);
  void MeleeCast(const Vec3& camPos, const Vec3& camForward);
  void LaunchProjectile(const Vec3& camPos, const Vec3& camForward, const Quat& camRot, float a);
  void WaterFollowUp(const RaycastHit& hit, const Vec3& passedDirection, bool oncePerEnemy);
  // Effect positions in front of the camera: right and up by the offset
  // (unless `sideAndUp` is false), forward by smokeForward, and along the
  // weapon's aim by the offset's z.
  Vec3 CameraEffectPoint(const Vec3& offset, bool sideAndUp) const;
  // The point effects come from in third-person view; null (reported once)
  // when the template has none.
  Transform* ThirdPersonEffectPoint();
  // Holds a sequence while the third-person body has not shown the weapon.
  bool HeldInThirdPerson(bool evenWhileReloading) const;
  void ReportOnce(const std::string& key, const std::string& message);
  void PlayOnce(AudioSource* source, const std::shared_ptr<AudioClip>& clip);
  bool ThirdPerson() const;
  bool Reloading() const;
  bool Switching() const;
  bool Hidden() const;
  bool Zoomed() const;
  float AnimatorIdleProgress() const;
  // The input record's buttons now; none without an input record.
  std::optional<FPSInputState> Buttons() const;

  std::vector<RaycastHit> hits_;          // reused buffer of the all-hits ray
  std::vector<GameObject*> struckEnemies_;  // enemies struck by the current projectile
  std::vector<std::string> reported_;     // missing pieces already reported
};

}  // namespace sniper
