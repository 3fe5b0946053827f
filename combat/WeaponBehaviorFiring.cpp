#include "combat/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/LocationDamage.h"
#include "combat/WeaponHitResolver.h"
#include "levels/Level.h"
#include "levels/LevelsController.h"
#include "levels/UIController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/AI.h"
#include "platform/fps/ArrowObject.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/GrenadeObject.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace sniper {

// Firing: from the trigger to the bullet (or pellets, swing or projectile)
// and the kick it gives.
namespace {
// The shot schedule.
constexpr float kAudioClockFireRate = 0.3f;  // seconds between shots below which the audio clock places them
constexpr double kEarliestShot = 0.8;        // share of fireRate after the last shot before the next may go
constexpr float kFirePitchLow = 0.96f, kFirePitchHigh = 1.0f;  // random pitch of each shot
// Swings.
constexpr float kSprintMeleeDelay = 0.15f;   // seconds before an off-hand strike lands while sprinting
constexpr float kSwingLeftCameraSpeed = 1.6f, kSwingRightCameraSpeed = 1.7f;  // camera animation speed
constexpr float kMeleeSphereShare = 0.3f;    // melee sphere radius, share of the player's capsule radius
constexpr float kNoCapsuleRadius = 0.5f;     // metres, when the player has no capsule
constexpr float kMeleeHeightReach = 0.5f;    // extra reach per unit of the walker's height change
// Aim and casts.
constexpr float kAimFromHeight = 0.8f;       // metres above the player's origin the third-person aim starts
constexpr float kThirdPersonCastStart = 0.9f;  // share of the camera-to-player distance the camera cast skips
constexpr float kThirdPersonNearHit = 1.5f;  // metres: a third-person hit this close is taken as it is
// Projectiles.
constexpr float kDeadzoneSpawnForward = 0.5f;  // metres ahead of the camera while dead-zone aiming
constexpr float kNearClipPlane = 0.1f;       // metres: a camera clipping closer hides a fresh arrow
constexpr float kArrowHiddenTime = 0.2f;     // seconds such an arrow stays hidden
constexpr float kProjectileMaxSpin = 10;     // radians per second
constexpr float kSpinSpread = 1.5f;          // the random spin goes up to this multiple of the template's
constexpr float kMinimumFuse = 0.2f;         // seconds of fuse a fully drawn grenade keeps
// Spread.
constexpr float kZoomedSemiSpreadDivisor = 5;  // spread is divided by this zoomed, in a selectable semi mode
constexpr float kZoomedSpreadDivisor = 3;    // and by this zoomed otherwise
constexpr float kSemiSpreadShare = 0.5f;     // share of the spread from the hip in a selectable semi mode
constexpr float kCrouchSpreadShare = 0.75f;  // share kept crouched
constexpr float kRecoilGrowth = 1.2f;        // growth of spread and climb with shots past shotsBeforeRecoil
// Kick.
constexpr float kHipRollShare = 0.5f;        // share of kickRoll from the hip
constexpr float kHipKick = 1.75f;            // kick multiple from the hip
constexpr float kCrouchWalkKick = 2.75f;     // kick multiple walking crouched
constexpr float kSideKickSpread = 2;         // side kick up to this multiple either way
constexpr float kUpKickLow = 1.5f, kUpKickHigh = 2;  // up kick between these multiples
constexpr float kRollKickLow = 0.5f;         // roll kick from this share of kickRollAmt
constexpr float kRollKickGain = 1.5f;        // roll kick multiple, clamped to kickRollAmt
constexpr float kCameraKickShare = 0.1f;     // share of the kick the camera turns at once
constexpr float kProneClimb = 0.5f;          // view climb multiple prone
constexpr float kClimbUpShare = 0.125f, kClimbUpDivisor = 6;     // view climb up per degree of up kick
constexpr float kClimbSideShare = 0.25f, kClimbSideGrowth = 0.5f;  // view climb sideways per degree of side kick
}  // namespace

void WeaponBehavior::RefillPrompt() {
  if (ammo >= maxAmmo) return;
  Log::Info("Fire2");
  if (UIController* ui = UIController::instence) {
    if (GameObject* button = ui->RefillButton) button->SetActive(true);
    return;
  }
  ReportOnce("UIController", "WeaponBehavior: no in-game UI controller; the ammunition refill button is not shown");
}

void WeaponBehavior::Fire() {
  const float now = Time::time();
  const bool offhand = meleeActive;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  // 1. Ammunition.
  if (!offhand) {
    if (doReload && bulletsLeft <= 0) return;
    if (!doReload && ammo <= 0) return;
    if (semiAuto && semiState) return;
  }
  // 2. Camera.
  if (CameraControl* cc = CameraControlComponent; cc && cc->rotating) return;
  if (ThirdPerson() && disableFiring) return;
  // 3. Under water.
  if (walker && walker->holdingBreath && !offhand && !(fireableUnderwater && !walker->lowerGunForSwim)) {
    if (cantFireState) {
      if (AudioSource* fx = otherfx) {
        fx->volume = 1;
        PlayOnce(fx, noammoSnd);
      }
      cantFireState = false;
      waterFireState = true;
    }
    return;
  }
  // 4. Reload gate.
  const bool magazine = bulletsToReload == bulletsPerClip;
  const bool reloading = Reloading();
  const bool reloadOk = offhand || (magazine && !reloading) || (!doReload && ammo > 0) ||
                        (!magazine && !reloading && bulletsLeft > 0) ||
                        (!magazine && reloading && bulletsLeft >= 2 * bulletsToReload && reloadEndTime + reloadTime < now);
  if (!reloadOk) {
    RefillPrompt();
    return;
  }
  // 5. Readiness.
  const bool ready = ((canShoot && !Switching()) || doReleaseFire || offhand) &&
                     (recoveryTime + recoveryTimeAmt < now || ThirdPerson() || doReleaseFire || offhand) &&
                     now > startTime + readyTimeAmt;
  if (!ready) {
    RefillPrompt();
    return;
  }
  // 6. The clock: the audio clock places automatic fire exactly on the
  // timeline; game time stands in while the audio clock is frozen.
  const double dsp = AudioSettings::dspTime();
  if (dsp != oldTime && fireRate < kAudioClockFireRate) {
    // Coming back from game time: its schedule means nothing on the audio clock.
    if (audioDisabled) lastFireTime = nextFireTime = 0;
    time = dsp;
    audioDisabled = false;
  } else {
    time = Time::timeAsDouble();
    if (!audioDisabled) {
      lastFireTime = nextFireTime = 0;
      audioDisabled = true;
    }
  }
  // 7. Rate limits.
  if (time < lastFireTime + kEarliestShot * fireRate) return;
  if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
  if (Time::timeScale() < 1.0f && now < shootStartTime + fireRate) return;
  // 8. Fire when the schedule is due.
  if (time > nextFireTime - schedulingTime) {
    firePitch = Random::Range(kFirePitchLow, kFirePitchHigh);
    if (offhand) {
      if (AudioSource* fx = firefx) fx->PlayOneShot(meleeSnd, fireVol);
      silentShots = true;
    } else {
      if (Time::timeScale() == 1.0f) {
        PlayerAltAutoFireSources(nextFireTime);
      } else if (AudioSource* fx = firefx) {
        fx->pitch = firePitch * Time::timeScale();
        fx->PlayOneShot(fireSnd, fireVol);
      }
      silentShots = initialSilentShots;
    }
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (bulletsToReload != bulletsPerClip) {
      bulletsReloaded = 0;
      reloadStartTime = reloadEndTime = reloadLastStartTime = kNoTime;
    }
    StopCoroutine("FireOneShot");
    StartCoroutine("FireOneShot", FireOneShot());
    StopCoroutine("Reload");
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    if (AudioSource* fx = otherfx) fx->clip = nullptr;
    if (meleeSwingDelay == 0 && !offhand) {
      bulletsJustFired += 1;
      StartCoroutine("MuzzFlash", MuzzFlash());
      if (spawnShell) StartCoroutine("SpawnShell", SpawnShell());
    }
    if (!walker || !walker->holdingObject) {
      shootStartTime = now;
      shooting = true;
      doReleaseFire = false;
    }
  }
  // 10.
  RefillPrompt();
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  AudioSource* a1 = autoFireAsource1;
  AudioSource* a2 = autoFireAsource2;
  if (AudioSource* fx = firefx) fx->clip = fireSnd;
  if (a2) a2->clip = fireSnd;
  AudioSource* source = curAutofireAsource ? a1 : a2;
  if (source) {
    source->volume = fireVol;
    // The frame tick keeps the pitch afterwards; a first shot must not start at pitch 0.
    source->pitch = firePitch * Time::timeScale();
    source->PlayScheduled(playTime);
  }
  curAutofireAsource = !curAutofireAsource;
}

Routine WeaponBehavior::FireOneShot() {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  if (meleeActive && walker && walker->sprintActive) co_await WaitForSeconds(kSprintMeleeDelay);
  hitCount = 0;
  if (meleeSwingDelay != 0 || meleeActive) {
    // A swing: left or right, the hit test after the swing delay.
    FPSPlayer* player = FPSPlayerComponent;
    const bool backstab = player && player->canBackstab;
    if (meleeActive || (!swingSide && !backstab)) {
      SetSpeed(CameraAnimatorComponent, kSwingLeftCameraSpeed);
      Trigger(CameraAnimatorComponent, "CamMeleeSwingLeft");
      if (meleeActive) {
        Trigger(WeaponAnimatorComponent, "Melee");
        Trigger(PlayerModelAnim, "OffhandMelee");
      } else {
        Trigger(WeaponAnimatorComponent, "MeleeSwingLeft");
        Trigger(PlayerModelAnim, "SwingLeft");
        swingSide = true;
      }
    } else {
      SetSpeed(CameraAnimatorComponent, kSwingRightCameraSpeed);
      Trigger(CameraAnimatorComponent, "CamMeleeSwingRight");
      Trigger(WeaponAnimatorComponent, "MeleeSwingRight");
      Trigger(PlayerModelAnim, "SwingRight");
      swingSide = false;
    }
    co_await WaitForSeconds(meleeActive ? offhandMeleeDelay : (ThirdPerson() ? tpMeleeSwingDelay : meleeSwingDelay));
  } else {
    // A gun shot: the level's start trigger goes, recoil, one bullet spent.
    if (LevelsController* lc = LevelsController::instence)
      if (Level* level = lc->currentLevel)
        if (Transform* start = level->playerStartPosition; start && start->childCount() > 0)
          start->GetChild(0)->gameObject()->SetActive(false);
    if (useWeaponKick) {
      WeaponKick();
      Trigger(WeaponAnimatorComponent, "Fire");
    }
    if (doReload) {
      bulletsLeft -= 1;
    } else {
      Log::Info("FIre");
      ammo -= 1;
    }
    if (burstFire) burstShotsFired += 1;
    Trigger(PlayerModelAnim, "Fire");
    if (tpUseShotgunAnims && Initialised(tpShotgunAnim)) tpShotgunAnim->SetTrigger("Pump");
    if (Initialised(tpPistolAnim)) tpPistolAnim->SetTrigger("Fire");
  }

  Transform* cam = mainCamTransform;
  GameObject* player = playerObj;
  if (!cam || !player) co_return;
  for (int i = 0; i < projectileCount; ++i) {
    const Vec3 camPos = cam->position();
    const Vec3 camForward = cam->forward();
    direction = SprayDirection();
    // Aim point for the third-person view: what lies ahead of the player.
    const Vec3 aimFrom = player->transform()->position() + player->transform()->up() * kAimFromHeight;
    const float d = Vector3::Distance(camPos, aimFrom);
    const Vec3 aimDir = camForward + direction;
    RaycastHit aimHit;
    const Vec3 aimPoint = Physics::Raycast(camPos + camForward * d, aimDir, aimHit, range, bulletMask)
                              ? aimHit.point
                              : camPos + aimDir * kAimPointDistance;
    lookDirection = SafeNormalized(aimPoint - aimFrom);
    const float a = kThirdPersonCastStart * Vector3::Distance(player->transform()->position(), camPos);

    if (projectilePoolIndex != 0 && !meleeActive) {
      LaunchProjectile(camPos, camForward, cam->rotation(), a);
      continue;
    }
    if (meleeSwingDelay != 0 || meleeActive) {
      MeleeCast(camPos, camForward);
      if (meleeActive) break;
      continue;
    }
    if (ThirdPerson())
      ThirdPersonBullet(camPos, camForward, aimFrom, a);
    else
      FirstPersonBullet(camPos, camForward);
    if (useTracers) StartCoroutine("EmitTracers", EmitTracers(direction));
  }
}

void WeaponBehavior::WaterFollowUp(const RaycastHit& hit, const Vec3& passedDirection, bool oncePerEnemy) {
  RaycastHit below;
  if (!Physics::Raycast(hit.point, direction, below, range, liquidMask)) return;
  if (oncePerEnemy) {
    // The all-hits ray goes on below the surface too: an enemy struck through
    // the water is struck once, not once more by the ray itself.
    Collider* col = below.collider;
    if (LocationDamage* part = col ? col->gameObject()->GetComponent<LocationDamage>() : nullptr) {
      AI* ai = part->AIComponent;
      GameObject* enemy = ai ? ai->gameObject() : nullptr;
      if (std::find(struckEnemies_.begin(), struckEnemies_.end(), enemy) != struckEnemies_.end()) return;
      struckEnemies_.push_back(enemy);
    }
  }
  HitObject(below, passedDirection, true);
}

void WeaponBehavior::FirstPersonBullet(const Vec3& camPos, const Vec3& camForward) {
  // All hits: a bullet passes through scenery and strikes each enemy on its
  // path once, so a wall does not save the enemy behind it.
  SmoothMouseLook* look = MouseLookComponent;
  const Vec3 rayDir = (look && look->dzAiming) ? weaponLookDirection + direction : direction;
  const Vec3 passed = weaponLookDirection + direction;
  Physics::RaycastAll(Ray(camPos, rayDir), hits_, range, bulletMask);
  struckEnemies_.clear();
  for (size_t h = 0; h < hits_.size(); ++h) {
    const RaycastHit hit = hits_[h];  // a copy: a water follow-up may not reuse the buffer, but be safe
    Collider* col = hit.collider;
    if (!col) continue;
    GameObject* go = col->gameObject();
    if (LocationDamage* part = go->GetComponent<LocationDamage>()) {
      AI* ai = part->AIComponent;
      GameObject* enemy = ai ? ai->gameObject() : nullptr;
      if (std::find(struckEnemies_.begin(), struckEnemies_.end(), enemy) == struckEnemies_.end()) {
        struckEnemies_.push_back(enemy);
        HitObject(hit, passed, false);
      }
    }
    if (go->CompareTag("Water")) WaterFollowUp(hit, passed, true);
  }
}

void WeaponBehavior::ThirdPersonBullet(const Vec3& camPos, const Vec3& camForward, const Vec3& aimFrom, float a) {
  RaycastHit hit;
  if (!Physics::Raycast(aimFrom, lookDirection, hit, range, bulletMask)) return;
  if (hit.distance <= kThirdPersonNearHit) {
    HitObject(hit, lookDirection, false);
    if (Collider* col = hit.collider; col && col->CompareTag("Water")) WaterFollowUp(hit, lookDirection, false);
    return;
  }
  const Vec3 dir = camForward + direction;
  RaycastHit far;
  if (Physics::Raycast(camPos + camForward * a, dir, far, range, bulletMask)) {
    HitObject(far, dir, false);
    if (Collider* col = far.collider; col && col->CompareTag("Water")) WaterFollowUp(far, dir, false);
  }
}

void WeaponBehavior::MeleeCast(const Vec3& camPos, const Vec3& camForward) {
  rangeAmt = meleeActive ? offhandMeleeRange : range;
  CharacterController* body = capsule;
  const float radius = kMeleeSphereShare * (body ? body->radius : kNoCapsuleRadius);
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const float heightMod = walker ? walker->playerHeightMod : 0.0f;
  RaycastHit hit;
  if (ThirdPerson()) {
    CameraControl* cc = CameraControlComponent;
    const float zoomDistance = cc ? cc->zoomDistance : 0.0f;
    const float length = rangeAmt + zoomDistance + rangeAmt * heightMod * kMeleeHeightReach;
    if (Physics::SphereCast(camPos, radius, camForward, hit, length, bulletMask) ||
        Physics::Raycast(camPos, camForward, hit, rangeAmt + zoomDistance, bulletMask))
      HitObject(hit, camForward, false);
    return;
  }
  const Vec3 dir = weaponLookDirection + direction;
  if (Physics::SphereCast(camPos, radius, dir, hit, rangeAmt + rangeAmt * heightMod * kMeleeHeightReach, bulletMask) ||
      Physics::Raycast(camPos, dir, hit, rangeAmt, bulletMask))
    HitObject(hit, direction, false);
}

void WeaponBehavior::LaunchProjectile(const Vec3& camPos, const Vec3& camForward, const Quat& camRot, float a) {
  SmoothMouseLook* look = MouseLookComponent;
  const bool dz = look && look->dzAiming;
  float spawnDistance = dz ? kDeadzoneSpawnForward : projSpawnForward;
  if (ThirdPerson()) spawnDistance = a;
  GameObject* obj = TarnObjectPool::SpawnPooledObj(projectilePoolIndex, camPos + camForward * spawnDistance, camRot);
  projectile = obj;
  if (!obj) return;
  if (Collider* col = obj->GetComponent<Collider>())
    if (CharacterController* body = capsule) Physics::IgnoreCollision(col, body);
  if (ArrowObject* arrow = obj->GetComponent<ArrowObject>()) {
    arrow->InitializeProjectile();
    arrow->damageAddAmt = arrow->damageAdd * fireHoldMult;
    arrow->velFactor = projectileForce != 0 ? projectileForce * fireHoldMult / projectileForce : 0.0f;
    arrow->objectPoolIndex = projectilePoolIndex;
    Camera* cam = Camera::main();
    const bool nearCam = cam && cam->nearClipPlane < kNearClipPlane;
    arrow->visibleDelay = ((nearCam || ThirdPerson()) && !dz) ? kArrowHiddenTime : 0.0f;
  }
  Rigidbody* body = obj->GetComponent<Rigidbody>();
  projBody = body;
  if (body) {
    body->velocity = Vector3::zero;
    body->angularVelocity = Vector3::zero;
    projectileForceAmt = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    const Vec3 along = ThirdPerson() ? camForward : direction;
    body->AddForce(along * projectileForceAmt, ForceMode::Impulse);
    if (projRotUp > 0 || projRotSide > 0) {
      body->maxAngularVelocity = kProjectileMaxSpin;
      body->AddRelativeTorque(Vector3::up * Random::Range(projRotSide, kSpinSpread * projRotSide));
      body->AddRelativeTorque(Vector3::right * Random::Range(projRotUp, kSpinSpread * projRotUp));
    }
  }
  if (GrenadeObject* grenade = obj->GetComponent<GrenadeObject>())
    grenade->fuseTimeAmt = fuseTime * (1 - fireHoldMult) + kMinimumFuse;
  fireHoldTimer = fireHoldMult = 0;
}

Vec3 WeaponBehavior::SprayDirection() {
  const bool selectableSemi = fireModeSelectable && semiAuto;
  float s;
  if (Zoomed() && meleeSwingDelay == 0)
    s = selectableSemi ? shotSpread / kZoomedSemiSpreadDivisor : shotSpread / kZoomedSpreadDivisor;
  else
    s = selectableSemi ? shotSpread * kSemiSpreadShare : shotSpread;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  shotSpreadAmt = (walker && walker->crouched) ? s * kCrouchSpreadShare : s;
  float k = 1;
  if (useRecoilIncrease)
    k = bulletsJustFired > shotsBeforeRecoil
            ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), kRecoilGrowth / aimDirRecoilIncrease)
            : kRecoilGrowth;
  const float u = Random::value(), v = Random::value();
  const Vec3 local(k * shotSpreadAmt * (1 - 2 * u), k * shotSpreadAmt * (1 - 2 * v), 1);
  Transform* frame = ThirdPerson() ? mainCamTransform.Get() : myTransform.Get();
  return frame ? frame->TransformDirection(local) : local;
}

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast) {
  WeaponHitResolver(*this).Resolve(hit, directionArg, isSecondCast);
}

void WeaponBehavior::WeaponKick() {
  if (ThirdPerson()) return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const bool prone = walker && walker->prone;
  const bool crouched = walker && walker->crouched;
  if ((Zoomed() || prone) && meleeSwingDelay == 0) {
    kickUpAmt = kickUp;
    kickSideAmt = kickSide;
    kickRollAmt = kickRoll;
  } else {
    kickRollAmt = kickRoll * kHipRollShare;
    const float m = (crouched && (horizontal != 0 || vertical != 0)) ? kCrouchWalkKick : kHipKick;
    kickUpAmt = kickUp * m;
    kickSideAmt = kickSide * m;
  }
  const float s = Random::Range(-kSideKickSpread * kickSideAmt, kSideKickSpread * kickSideAmt);
  const float u = Random::Range(kUpKickLow * kickUpAmt, kUpKickHigh * kickUpAmt);
  SmoothMouseLook* look = MouseLookComponent;
  const bool dz = look && look->dzAiming;
  if (!dz) {
    const float r = Random::value() > 0.5f ? Random::Range(kRollKickLow * kickRollAmt, kickRollAmt)
                                           : Random::Range(-kickRollAmt, -kRollKickLow * kickRollAmt);
    randZkick = std::clamp(kRollKickGain * r, -std::fabs(kickRollAmt), std::fabs(kickRollAmt));
  }
  if (Transform* cam = mainCamTransform) {
    const Vec3 e = cam->localEulerAngles();
    kickRotation = Quaternion::Euler(e.x - u, e.y - s, e.z);
    cam->SetLocalRotation(Quaternion::Slerp(cam->localRotation(), kickRotation, kCameraKickShare));
  }
  if (useViewClimb && !dz && look) {
    float d = 1;
    if (useRecoilIncrease)
      d = (bulletsJustFired > shotsBeforeRecoil && !prone)
              ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), kRecoilGrowth / viewKickIncrease)
              : (prone ? kProneClimb : kRecoilGrowth);
    if (viewClimbUp > 0) {
      float add = u * kClimbUpShare * viewClimbUp;
      if (useRecoilIncrease) add *= d / kClimbUpDivisor;
      look->recoilY += add;
    }
    if (viewClimbSide > 0 || viewClimbRight > 0) {
      float add = s * kClimbSideShare * viewClimbSide + viewClimbRight;
      if (useRecoilIncrease) add *= d * kClimbSideGrowth;
      look->recoilX += add;
    }
  }
}

}  // namespace sniper
