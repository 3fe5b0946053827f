/*
 * Runs the held weapon from frame to frame: its aim, posture, buttons, fades, pose and light.
 * FrameTick is the spine, and its steps talk through fields of the weapon, so their order matters.
 * Posture decides canShoot, DrawAndRelease raises doReleaseFire when a drawn shot is let go,
 * OffhandStrike raises meleeActive, and TriggerDispatch comes after them and turns the result into
 * calls to Fire, which does its own ammunition and rate checks. LateUpdate then rolls the
 * first-person model about the barrel.
 */
#include "combat/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/AmmoText.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace sniper {

// The frame and late ticks: the weapon's aim and pose, posture and the
// buttons, the fade of the flash, draw-and-release, off-hand strikes, the
// trigger, the weapon light and shading.
namespace {
// High enough to pass both life tests in FrameTick, the one for at least 1 hit point and the one
// for more than 0.
constexpr float kNoPlayerHitPoints = 100.0f;  // a weapon with no player acts as held by a living one
constexpr float kHiddenMeshScale = 0.001f;    // the first-person model while the third-person body shows
constexpr float kThirdPersonReadyShare = 0.2f;  // share of readyTime in third-person view
constexpr float kClimbLowerGun = -0.4f, kClimbLowerMelee = -1.4f;  // Ironsights climb offset while climbing
constexpr float kFallLowersNothing = 0.75f;   // metres fallen after which the gun is ready at once
constexpr float kAudioClockSample = 2;        // seconds between samples of the audio clock while not firing
constexpr float kStringOfFireGap = 0.2f;      // seconds past fireRate that end a string of fire
constexpr float kDownwardMeleeLimit = -70;    // degrees of look below which no off-hand strike starts
constexpr int kBowAnimType = 6, kThrownAnimType = 7;  // tpWeaponAnimType codes
constexpr float kShootingWindow = 0.2f;       // seconds a shot counts as shooting
constexpr float kThirdPersonLightBack = 1.2f, kThirdPersonLightUp = 0.5f, kThirdPersonLightRight = 0.5f;  // metres
constexpr float kShadeRate = 5;               // shading colour approach per second
constexpr float kLitPointBelowCamera = 0.25f; // metres below the camera the sun test starts
// The pose.
constexpr float kGunAngleSmoothTime = 0.14f;  // seconds
constexpr float kRollSmoothTime = 0.1f;       // seconds
constexpr float kStrafeRollRate = 7;          // approach of the strafe roll per second
constexpr float kZoomMeshReturnSpeed = 0.05f; // metres per second the zoomed model slides home
}  // namespace

// Drops a draw in progress together with its charge. It leaves doReleaseFire alone, so a shot that
// has already been let go is not withdrawn here.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
  fireOnReleaseState = pullAnimState = releaseAnimState = false;
  fireHoldTimer = fireHoldMult = 0;
  if (AudioSource* fx = otherfx) fx->Stop();
  if (neutralAnim && weaponNumber != 0) Trigger(WeaponAnimatorComponent, "Neutral");
}

// Acts on firefx alone, the source that Fire uses for off-hand swings and for shots while the time
// scale is not 1.
void WeaponBehavior::StopfireSound() {
  if (AudioSource* fx = firefx; fx && fx->isPlaying()) fx->Stop();
}

// Both counters get the same numbers. showMags is written only for guns; with a melee weapon or
// bare hands it keeps its last value.
void WeaponBehavior::RefreshAmmoText() {
  const bool gun = !unarmed && meleeSwingDelay == 0;
  for (AmmoText* counter : {AmmoText1.Get(), AmmoText2.Get()}) {
    if (!counter) continue;
    counter->ammoGui = bulletsLeft;
    counter->ammoGui2 = ammo;
    if (gun) counter->showMags = doReload;
  }
}

void WeaponBehavior::Update() { FrameTick(); }

// Three gates split the tick. Aim, posture and button state need a positive time scale and a
// positive frame time; sound pitch is set even while paused; the rest needs a time scale other
// than 0.
void WeaponBehavior::FrameTick() {
  const float now = Time::time();
  const float dt = Time::deltaTime();
  const float scale = Time::timeScale();
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  FPSPlayer* player = FPSPlayerComponent;
  const float hitPoints = player ? player->hitPoints : kNoPlayerHitPoints;

  if (scale > 0 && dt > 0) {
    // 1-2. Move input and the weapon's aim.
    if (walker) {
      // Kept as fields because Posture uses them to tell movement while sprinting or crawling, and
      // WeaponKick to pick the crouch-walk kick.
      horizontal = walker->inputX;
      vertical = walker->inputY;
    }
    if (Transform* cam = mainCamTransform) {
      Transform* parent = myTransform ? myTransform->parent() : nullptr;
      const Vec3 camPos = cam->position();
      // The ray starts at the camera but points along the weapon's parent, so aim can part from
      // the view. Shots and melee casts in first person read weaponLookDirection, which has to be
      // fresh before Fire runs later in this tick.
      weaponRay = Ray(camPos, parent ? parent->forward() : cam->forward());
      weaponLookDirection = SafeNormalized(weaponRay.GetPoint(kAimPointDistance) - camPos);
    }
    // 3. Third-person view shrinks the model out of the way.
    if (GameObject* mesh = weaponMesh) {
      if (ThirdPerson()) {
        // The flag limits the scale change to the frame in which the view switches. readyTimeAmt
        // is rewritten on each third-person frame instead: a readyTime of 1 s counts as 0.2 s.
        if (!thirdpersonState) {
          mesh->transform()->SetLocalScale(Vec3(kHiddenMeshScale));
          thirdpersonState = true;
        }
        readyTimeAmt = readyTime * kThirdPersonReadyShare;
      } else if (thirdpersonState) {
        mesh->transform()->SetLocalScale(initialWeaponMeshScale);
        thirdpersonState = false;
      }
    }
    // 4. An empty consumable is lowered.
    if (!doReload && !nonReloadWeapon && ammo < 1 && walker) walker->hideWeapon = true;
    // 5-7.
    Shading(now);
    // An explicit shot origin wins. Otherwise the point is found by stepping back shotOriginDist
    // from the muzzle flash along its forward axis; with neither transform, origin keeps its old
    // value.
    if (shotOrigin)
      origin = shotOrigin->position();
    else if (muzzleFlash)
      origin = muzzleFlash->position() - muzzleFlash->forward() * shotOriginDist;
    RefreshAmmoText();
    // 8-13.
    if (!unarmed) {
      if (hitPoints >= 1) {
        lastReload = now < reloadLastStartTime + reloadLastTime;
        // Posture must come before the two button steps and SprintAnimation, since they read the
        // canShoot it sets.
        if (doReload && !meleeActive) ReloadSupervision(now);
        Posture(now);
        FireButtonBookkeeping(now);
        FireModeButton(now);
      }
      SprintAnimation(now);
    }
  }

  // 14. Weapon sounds follow the time scale.
  if (AudioSource* fx = otherfx) fx->pitch = scale;
  // Set ahead of the zero-scale return, so a pause brings these sources to pitch 0. In slow motion
  // at 0.5, a firePitch of 0.98 gives 0.49.
  const float firePitchNow = firePitch * scale;
  if (AudioSource* fx = firefx) fx->pitch = firePitchNow;
  if (AudioSource* a = autoFireAsource1) a->pitch = firePitchNow;
  if (AudioSource* a = autoFireAsource2) a->pitch = firePitchNow;
  // 15.
  if (scale == 0) return;
  // 16.
  if (ThirdPerson()) {
    // Chosen before FlashAndLightFade, which fades whichever renderer is current. The first-person
    // flash is switched off here because the fade no longer reaches it in this view.
    muzzleRendererComponent = TPmuzzleRenderer;
    Enable(FPmuzzleRenderer, false);
  } else {
    muzzleRendererComponent = FPmuzzleRenderer;
  }
  // 17-22.
  if (!unarmed && hitPoints > 0) {
    FlashAndLightFade(dt, now);
    const std::optional<FPSInputState> input = Buttons();
    const bool fireHold = input && input->fireHold;
    // A manual reload needs spare ammunition, a magazine that is not full, no reload under way,
    // and a trigger that is up with the last shot more than fireRate seconds old.
    if (input && input->reloadPress && !Reloading() && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
        now - shootStartTime > fireRate && !fireHold) {
      sprintReloadState = true;
      StartCoroutine("Reload", Reload());
    }
    // DrawAndRelease and OffhandStrike go first so that a doReleaseFire or meleeActive set now is
    // seen by TriggerDispatch in the same tick.
    DrawAndRelease(now, dt);
    OffhandStrike(now);
    TriggerDispatch(now);
  } else if (!unarmed && hitPoints <= 0 && doReleaseFire) {
    // The player died with a released shot still pending, so the holder's off-hand throw is ended
    // here; DrawAndRelease no longer runs for a dead player.
    if (WeaponHolder* inv = PlayerWeaponsComponent) inv->SetOffhandThrowActive(false);
  }
  // The pose, then the light that follows it.
  GunAngles();
  WeaponLight();
}

void WeaponBehavior::ReadyPosture(float now, bool clearSprintReload) {
  // recoveryTime is stamped only on the change from lowered to ready. Fire waits recoveryTimeAmt
  // seconds from that stamp, so renewing it every frame would hold back ordinary first-person
  // shots for good.
  if (!sprintState) {
    recoveryTime = now;
    sprintState = true;
  }
  canShoot = true;
  if (clearSprintReload) sprintReloadState = false;
}

// Sorts the player's movement into ready or lowered. sprintState is true while the gun is ready
// and false while it is lowered, and canShoot carries the answer to Fire and the button steps.
// Without a walker the gun is simply ready.
void WeaponBehavior::Posture(float now) {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  Ironsights* sights = IronsightsComponent;
  const std::optional<FPSInputState> input = Buttons();
  const bool fireHold = input && input->fireHold;
  if (!walker) {
    ReadyPosture(now, true);
    return;
  }
  // A hidden weapon loses its draw and the holder's grenade flags are reset. hideAnimState also
  // keeps DrawAndRelease from starting a new pull later in the tick. Only climbing takes canShoot
  // away here.
  if (walker->hideWeapon) {
    CancelWeaponPull(false);
    hideAnimState = true;
    if (WeaponHolder* inv = PlayerWeaponsComponent) {
      inv->SetGrenadeThrownState(false);
      inv->SetOffhandThrowActive(false);
      inv->SetPullGrenadeState(false);
    }
    if (walker->lowerGunForClimb) {
      if (sights) sights->climbMove = meleeSwingDelay == 0 ? kClimbLowerGun : kClimbLowerMelee;
      canShoot = false;
      sprintState = false;
    } else {
      ReadyPosture(now, false);
    }
    return;
  }
  hideAnimState = false;
  if (sights) sights->climbMove = 0;
  const bool zoomedGun = Zoomed() && meleeSwingDelay == 0;
  const bool reloadingNoSprint = Reloading() && !walker->sprintReload;
  // One of these is enough to bring the gun up, even in mid-sprint: a reload that may not run
  // while sprinting, crouching, a zoomed gun, a jump, a fall of more than 0.75 m, or the trigger
  // held. The trigger does not count while prone, so a crawling player cannot raise the gun with
  // it.
  if ((!walker->sprintActive && !walker->prone) || reloadingNoSprint || walker->crouched || zoomedGun ||
      walker->cancelSprint || (!walker->grounded && walker->jumping) || walker->fallingDistance > kFallLowersNothing ||
      (fireHold && !walker->prone)) {
    ReadyPosture(now, true);
  } else if ((walker->forwardSprintOnly && vertical != 0) || (!walker->forwardSprintOnly && walker->moving) ||
             (walker->prone && horizontal != 0)) {
    // Moving at a sprint or crawling sideways lowers the gun. A zoomed gun was already taken by
    // the branch above, so canShoot comes out false.
    sprintState = false;
    canShoot = zoomedGun && !reloadingNoSprint;
  } else {
    // Sprint or prone without the movement that lowers the gun: it is ready, but sprintReloadState
    // is kept.
    ReadyPosture(now, false);
  }
}

void WeaponBehavior::FireButtonBookkeeping(float now) {
  const std::optional<FPSInputState> input = Buttons();
  const bool fireHold = input && input->fireHold;
  if (!fireHold) {
    // Letting go of the trigger re-arms the empty click, both the one below and the one Fire plays
    // under water, so each press clicks once at most.
    cantFireState = true;
    waterFireState = false;
    // Fire compares the audio clock with this sample to learn whether the clock runs. A running
    // clock has moved on by the next press, while a frozen one still shows the same value and
    // makes Fire fall back to game time.
    if (now - oldTimeChecked > kAudioClockSample) {
      oldTime = AudioSettings::dspTime();
      oldTimeChecked = now;
    }
    return;
  }
  // The empty click, once per press, after the idle motion has settled.
  if (cantFireState && canShoot && bulletsLeft <= 0 && ammo <= 0 && doReload && !meleeIfNoAmmo &&
      AnimatorIdleProgress() > kIdleSettled) {
    if (AudioSource* fx = otherfx) {
      fx->volume = 1;
      PlayOnce(fx, noammoSnd);
    }
    // Reached only with magazine and reserve both empty. Weapons with meleeIfNoAmmo are left out
    // because OffhandStrike turns that press into a blow.
    shooting = false;
    cantFireState = false;
  }
}

void WeaponBehavior::FireModeButton(float now) {
  const std::optional<FPSInputState> input = Buttons();
  const bool pressed = input && (input->fireModePress || input->xboxDpadUpPress);
  if (!pressed) {
    fireModeState = true;
  } else if (fireModeState && canShoot && !Reloading() && AnimatorIdleProgress() > kIdleSettled) {
    // A mode change abandons a burst or a pending released shot, so nothing started in the old
    // mode goes off in the new one.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (fireModeSelectable) {
      fireModeState = false;
      PlayOnce(otherfx, noammoSnd);
      // With burstAndAuto the presses cycle semi, burst, automatic, semi. From semi, semiAuto goes
      // false and burstFire true; the next press clears burstFire; the third sets semiAuto again.
      // Without burstAndAuto the presses alternate semiAuto and leave burstFire as it is.
      if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto && !burstFire) burstFire = true;
        muzzleFlashReduction = projectileCount >= 2 ? kFlashFadePellets : kFlashFadeAuto;
      } else {
        if (burstAndAuto && burstFire)
          burstFire = false;
        else
          semiAuto = true;
        muzzleFlashReduction = projectileCount >= 2 ? kFlashFadePellets : kFlashFadeSemi;
      }
    }
  }
  // bulletsJustFired drives the growth of spread and kick past shotsBeforeRecoil. With a fireRate
  // of 0.1 s, a pause of more than 0.3 s after the last shot starts the count afresh.
  if (now - shootStartTime > fireRate + kStringOfFireGap) bulletsJustFired = 0;
}

// Triggers an animation only when the gun changes between lowered and raised; sprintAnimState
// remembers which was played last. Each change also gives the holder the time of the switch.
void WeaponBehavior::SprintAnimation(float now) {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  WeaponHolder* inv = PlayerWeaponsComponent;
  const bool lowered = !walker || walker->hideWeapon || walker->crouched ||
                       (walker->midPos < walker->standingCamHeight && walker->proneRisen) || walker->cancelSprint ||
                       !walker->moving;
  if (canShoot || lowered || Reloading()) {
    if (sprintAnimState) {
      if (inv) inv->SetSprintSwitchTime(now);
      Trigger(AnimatorComponent, "SprintingReverse");
      sprintAnimState = false;
    }
  } else if (!sprintAnimState) {
    if (inv) inv->SetSprintSwitchTime(now);
    Trigger(AnimatorComponent, "Sprinting");
    sprintAnimState = true;
  }
}

void WeaponBehavior::FlashAndLightFade(float dt, float now) {
  if (muzzleFlash) {
    if (Renderer* r = muzzleRendererComponent; r && r->enabled()) {
      if (muzzleFlashColor.a > 0) {
        muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
        r->material()->SetColor("_TintColor", muzzleFlashColor);
      }
      if (muzzleFlashColor.a <= 0) r->SetEnabled(false);
    }
  }
  if (muzzleLightObj) {
    if (Light* light = muzzleLightComponent) {
      if (ThirdPerson()) {
        light->SetEnabled(false);
        light->intensity = 0;
      } else if (light->enabled() && light->intensity > 0) {
        // The light holds full strength for muzzleLightDelay after the shot and only then dims.
        if (now - shootStartTime > muzzleLightDelay) light->intensity -= muzzleLightReduction * dt;
        if (light->intensity <= 0) light->SetEnabled(false);
      }
    }
  }
}

// Carries a bow or thrown weapon through pull, hold, release and shot, spread over many frames.
// With a pullTime of 0.5 s and a releaseTime of 0.2 s, a tap at 10.0 s still finishes its pull at
// 10.5, plays the release, and raises doReleaseFire just after 10.7. The actual shot is made by
// TriggerDispatch.
void WeaponBehavior::DrawAndRelease(float now, float dt) {
  if (!fireOnRelease || ammo <= 0 || meleeActive) return;
  CameraControl* cc = CameraControlComponent;
  WeaponHolder* inv = PlayerWeaponsComponent;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const std::optional<FPSInputState> input = Buttons();
  if ((cc && cc->rotating) || (inv && inv->DisplayingGrenade()) || (walker && walker->holdingObject) || Hidden() ||
      hideAnimState)
    return;
  const bool fireHold = input && input->fireHold;
  const bool offhandThrow = inv && inv->OffhandThrowActive();
  const bool grenadePull = inv && inv->GrenadeWeapon() == weaponNumber && inv->PullGrenadeState();
  const bool reloadingGun = doReload && Reloading();
  // The draw is driven by the trigger or, for the holder's grenade, by its pull state. The trigger
  // is ignored during an off-hand throw, and neither starts a draw until the last shot and the
  // last release have run their time.
  if (((fireHold && !offhandThrow) || grenadePull) && now - shootStartTime > fireRate && now > releaseTimer + releaseTime) {
    // Charge runs from 0 to 1: 0.5 s of a 2 s maxHoldTime gives 0.25. The minimum absorbs the last
    // frame's overshoot, and a maxHoldTime of 0 never reaches the division. LaunchProjectile uses
    // the charge for arrow damage, launch force and grenade fuse, then clears it.
    if (fireHoldTimer < maxHoldTime) {
      fireHoldTimer += dt;
      fireHoldMult = std::min(1.0f, fireHoldTimer / maxHoldTime);
    }
    // Both flags must be down, so the pull animation and sound start once per draw and not on top
    // of a release still playing.
    if (!pullAnimState && !releaseAnimState) {
      Trigger(WeaponAnimatorComponent, "Pull");
      if (tpWeaponAnimType == kBowAnimType) {
        Trigger(PlayerModelAnim, "BowPull");
        if (Initialised(tpBowAnim) && !(walker && walker->prone)) tpBowAnim->SetTrigger("BowPull");
      }
      if (doCamPullAnim1) {
        SetSpeed(CameraAnimatorComponent, CamPullAnim1speed);
        Trigger(CameraAnimatorComponent, "CamMeleeSwingRight");
      }
      if (doCamPullAnim2) {
        SetSpeed(CameraAnimatorComponent, CamPullAnim2speed);
        Trigger(CameraAnimatorComponent, "CamSwitch");
      }
      if (pullSnd) PlayOnce(otherfx, pullSnd);
      pullTimer = now;
      pullAnimState = releaseAnimState = fireOnReleaseState = true;
      doReleaseFire = false;
    }
    // Once the grenade button is up the pull state is cleared, so the next frame can fall through
    // to the release step. grenadePull already implies that inv is not null.
    if (input && !input->grenadeHold && grenadePull) inv->SetPullGrenadeState(false);
    return;
  }
  // The draw has been let go, but a quick tap must still wait out pullTime and the weapon's ready
  // time before the release plays.
  if (fireOnReleaseState) {
    if (now > pullTimer + pullTime && now > startTime + readyTimeAmt) {
      pullAnimState = false;
      releaseTimer = now;
      if (!reloadingGun) {
        Trigger(WeaponAnimatorComponent, "Fire");
        if (tpWeaponAnimType == kThrownAnimType) Trigger(PlayerModelAnim, "Throw");
        if (Initialised(tpBowAnim)) tpBowAnim->SetTrigger("Release");
        if (doCamReleaseAnim1) {
          SetSpeed(CameraAnimatorComponent, CamReleaseAnim1speed);
          Trigger(CameraAnimatorComponent, "CamMeleeSwingRight");
        }
        if (doCamReleaseAnim2) {
          SetSpeed(CameraAnimatorComponent, CamReleaseAnim2speed);
          Trigger(CameraAnimatorComponent, "CamSwitch");
        }
      }
      fireOnReleaseState = false;
    }
    return;
  }
  if (now > releaseTimer + releaseTime) {
    if (releaseAnimState) {
      // A release that comes due during a reload is used up without a shot.
      if (!reloadingGun) {
        doReleaseFire = true;
        if (AudioSource* fx = otherfx) fx->Stop();
      }
      releaseAnimState = false;
    }
    if (inv && inv->OffhandThrowActive() && inv->GrenadeWeapon() == weaponNumber) inv->SetGrenadeThrownState(true);
  }
}

// Starts the quick blow made without switching weapons and later ends it. A press on a completely
// empty gun counts as a strike when meleeIfNoAmmo is set. A drawn weapon, a burst or a crawl
// blocks the start.
void WeaponBehavior::OffhandStrike(float now) {
  if (!offhandMeleeAttack) return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  CameraControl* cc = CameraControlComponent;
  SmoothMouseLook* look = MouseLookComponent;
  const std::optional<FPSInputState> input = Buttons();
  WeaponHolder* inv = PlayerWeaponsComponent;
  if ((walker && walker->holdingObject) || Hidden() || (cc && cc->rotating)) return;
  if (!((look ? look->inputY : 0.0f) > kDownwardMeleeLimit || allowDownwardMelee)) return;
  const bool meleePress = input && input->meleePress;
  const bool emptyGunPress = meleeIfNoAmmo && meleeSwingDelay == 0 && ammo == 0 && bulletsLeft == 0 && input &&
                             input->firePress;
  const bool proneMoving = walker && walker->prone && walker->moving;
  if ((meleePress || emptyGunPress) && !meleeActive && now - shootStartTime > fireRate &&
      now > lastMeleeTime + meleeAttackTime && !(inv && inv->OffhandThrowActive()) && fireHoldMult == 0 &&
      now > startTime + readyTimeAmt && !proneMoving && !burstState) {
    // Must be set before the call to Fire, which reads it to skip the ammunition and
    // semi-automatic checks and to play the melee sound.
    meleeActive = true;
    lastMeleeTime = now;
    meleeBlendState = true;
    // A cleared schedule lets the blow through Fire's rate limits: its time is then far past
    // lastFireTime, so nextFireTime becomes the present moment.
    lastFireTime = nextFireTime = 0;
    StopCoroutine("Reload");
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    if (AudioSource* fx = otherfx) fx->clip = nullptr;
    Fire();
  }
  // FireOneShot reads meleeActive again after its waits to choose the melee cast. meleeAttackTime
  // therefore has to outlast offhandMeleeDelay plus the 0.15 s added while sprinting.
  if (now > lastMeleeTime + meleeAttackTime) {
    meleeActive = false;
    if (meleeBlendState && bulletsToReload != bulletsPerClip) meleeBlendState = false;
  }
}

// Turns trigger state into calls to Fire according to mode. Weapons that fire on release enter the
// first branch with the button up as well, since their shot comes after it is let go.
void WeaponBehavior::TriggerDispatch(float now) {
  const std::optional<FPSInputState> input = Buttons();
  const bool fireHold = input && input->fireHold;
  if (fireHold || fireOnRelease) {
    if (fireOnRelease && !doReleaseFire) {
      semiState = burstHold = false;
    } else if (fireOnRelease ? waterFireState : meleeActive) {
      semiState = burstHold = false;
    } else if (semiAuto) {
      // semiState is set after the call because Fire refuses a semi-automatic shot while it is
      // true. It is set even if Fire declined, so another attempt needs a new press.
      if (!semiState) {
        Fire();
        semiState = true;
      }
    } else if (!burstFire) {
      Fire();  // every frame: the rate is kept inside Fire
    } else if (!burstState && !burstHold) {
      // burstHold demands that the trigger be let go before another burst can begin.
      burstState = true;
      if (burstShotsFired < burstShots) burstHold = true;
    }
  } else {
    semiState = burstHold = false;
  }
  // Stands outside the trigger test, so a burst runs on after the button is up. With burstShots at
  // 3, Fire is called each tick at its own pace while FireOneShot counts the shots, and the burst
  // ends at 3. An interrupted burst resets the count, so the next one is full length.
  if (burstState && burstFire) {
    if (!canShoot || Reloading() || Switching() || now < startTime + readyTimeAmt) {
      burstState = false;
      burstShotsFired = 0;
      if (burstShots > 0) Fire();
    } else {
      if (burstShotsFired < burstShots) Fire();
      if (burstShotsFired >= burstShots) {
        burstState = false;
        burstShotsFired = 0;
      }
    }
  }
  if (now - shootStartTime > kShootingWindow) shooting = false;
}

// Places the spot light at the camera, or behind and above the player's right shoulder in unzoomed
// third-person view, and handles its switch.
void WeaponBehavior::WeaponLight() {
  if (!useLight) return;
  Transform* cam = mainCamTransform;
  if (Light* s = spot) {
    if ((!ThirdPerson() || Zoomed()) && cam) {
      Quat rot = lightBaseObj ? lightBaseObj->rotation() : cam->rotation();
      // Multiplying on the right turns the light about its own up axis, whatever way the weapon is
      // pointing.
      if (flipLightFacing) rot = rot * Quaternion::AngleAxis(180, Vector3::up);
      s->transform()->SetPositionAndRotation(cam->position(), rot);
    } else if (PlayerCharacter* pc = PlayerCharacterComponent) {
      Transform* t = pc->transform();
      s->transform()->SetPositionAndRotation(t->position() - t->forward() * kThirdPersonLightBack +
                                                 t->up() * kThirdPersonLightUp + t->right() * kThirdPersonLightRight,
                                             t->rotation());
    }
  }
  const std::optional<FPSInputState> input = Buttons();
  // Where useZoomSwitch is set, the zoom button works the light too. One flag drives cone, spot
  // and point, so they stay in step.
  if (input && (input->flashlightPress || (input->zoomPress && useZoomSwitch))) {
    if (AudioSource* fx = otherfx) {
      fx->volume = 1;
      PlayOnce(fx, noammoSnd);
    }
    lightOn = !lightOn;
    Enable(lightConeMesh, lightOn);
    Enable(spot, lightOn);
    Enable(point, lightOn);
  }
}

void WeaponBehavior::Shading(float now) {
  const float factor = Time::smoothDeltaTime() * kShadeRate;
  if (!shadeWeapon) {
    smoothedColor = Color::Lerp(smoothedColor, Color::White(), factor);
    shaded = false;
    return;
  }
  // The line test to the sun is limited to once per updateInterval, while the colour moves every
  // frame between tests. In manual mode shaded is left as it was set.
  if (now - lastUpdate > updateInterval) {
    if (Transform* sun = sunLightObj; sun && mainCamTransform) {
      litPos = mainCamTransform->position() - mainCamTransform->up() * kLitPointBelowCamera;
      if (!manualShadingMode) shaded = Physics::Linecast(litPos, sun->position(), bulletMask);
      lastUpdate = now;
    }
  }
  if (shaded && smoothedColor.r > shadeColor.r)
    smoothedColor = Color::Lerp(smoothedColor, shadeColor, factor);
  else
    smoothedColor = Color::Lerp(smoothedColor, Color::White(), factor);
  for (auto& m : materialList)
    if (m) m->SetColor("_Color", smoothedColor);
}

// Eases the weapon's local angles towards their targets, taking the short way round the circle.
// gunAngleVel carries the speed from one frame to the next and must not be shared with another
// angle.
void WeaponBehavior::GunAngles() {
  const float sdt = Time::smoothDeltaTime();
  // The smoothing divides by the time step, so a step of zero has to stop here.
  if (sdt <= 0 || unarmed || !myTransform) return;
  WeaponPivot* pivot = WeaponPivotComponent;
  const float yOffset = pivot ? pivot->animOffsetTarg.y : 0.0f;
  gunAngles.x = Mathf::SmoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, kGunAngleSmoothTime, sdt);
  gunAngles.y = Mathf::SmoothDampAngle(gunAngles.y, gunAnglesTarget.y + yOffset, gunAngleVel.y, kGunAngleSmoothTime, sdt);
  gunAngles.z = Mathf::SmoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, kGunAngleSmoothTime, sdt);
  myTransform->SetLocalEulerAngles(gunAngles);
}

// Works out the model's roll after the frame tick has set the weapon's angles, so the roll is
// added to a finished pose.
void WeaponBehavior::LateUpdate() {
  const float sdt = Time::smoothDeltaTime();
  if (Time::timeScale() <= 0 || Time::deltaTime() <= 0 || sdt <= 0) return;
  const float now = Time::time();
  FPSPlayer* player = FPSPlayerComponent;
  const bool backstab = player && player->canBackstab;
  // For fireRate seconds after a shot or swing the target roll is 0. After that a possible
  // backstab takes precedence over the blocking pose.
  if (now - shootStartTime > fireRate) {
    if (Zoomed() && zoomIsBlock)
      weapRollAmt = backstab ? backstabRoll : blockRoll;
    else
      weapRollAmt = backstab ? backstabRoll : 0.0f;
  } else {
    weapRollAmt = 0;
  }
  weapRollAmtSmoothed = Mathf::SmoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, kRollSmoothTime, sdt);
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  strafeSmoothed = Mathf::Lerp(strafeSmoothed, walker ? walker->inputX : 0.0f, sdt * kStrafeRollRate);
  Ironsights* sights = IronsightsComponent;
  WeaponPivot* pivot = WeaponPivotComponent;
  CamAndWeapAnims* anims = CamAndWeapAnimsComponent;
  // The wanted roll is an absolute angle: the rest angle plus posture, sway, pivot and bob, with
  // strafing leaning the model against the movement input.
  rollRot = initialRollAngle + weapRollAmtSmoothed + (sights ? sights->side * rollSwayAmt : 0.0f) +
            (pivot ? pivot->animOffsetTarg.z : 0.0f) - strafeSmoothed * strafeRoll -
            (anims && sights ? anims->weapAngleAnim.z * sights->weapAngleBobAmt.z : 0.0f);
  GameObject* mesh = weaponMesh;
  if (!mesh) return;
  Transform* mt = mesh->transform();
  // Only the difference from the present roll is turned, so the rotation does not pile up from
  // frame to frame. From 350 degrees to a wanted 5, this gives 15 and not -345.
  rollNeutralAngle = Mathf::DeltaAngle(mt->localEulerAngles().z, rollRot);
  // Turning about the muzzle also shifts the model's position. While aiming, it is drawn back to
  // its initial place, at 0.05 m/s, so an offset of 1 cm takes 0.2 s.
  if (Zoomed() && !zoomIsBlock)
    mt->SetLocalPosition(Vector3::MoveTowards(mt->localPosition(), weaponMeshInitalPos, kZoomMeshReturnSpeed * sdt));
  Transform* pivotPoint = muzzleFlash ? muzzleFlash.Get() : shotOrigin.Get();
  if (!pivotPoint) return;
  // About the barrel, not the model's centre.
  mt->RotateAround(pivotPoint->position(), mt->forward(), rollNeutralAngle);
}

}  // namespace sniper
