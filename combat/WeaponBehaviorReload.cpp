/*
 * Moves rounds from the reserve (ammo) into the clip (bulletsLeft). CheckForReload starts the
 * Reload routine for a clip that is not full; ReloadSupervision starts it for an empty one or
 * cancels it. Both use the coroutine name "Reload", so StopCoroutine can find the waiting run. The
 * sights' reloading flag links them: the routine raises it once its entry checks pass, and a
 * cancel that finds it down changes nothing. When bulletsToReload equals bulletsPerClip the whole
 * magazine is loaded after one wait; otherwise a run loads one step and then starts the next.
 */
#include "combat/WeaponBehavior.h"

#include <cmath>

#include "levels/BulletTime.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"

namespace sniper {

// Reloading: a magazine at once, or shell by shell (each step a new run of
// the routine), and the supervision of the frame tick that starts and cancels it.
namespace {
constexpr float kSprintInput = 0.75f;          // move input above which sprinting stops a reload from starting
constexpr float kMagazineInShare = 0.5f;       // share of reloadTime after which a cancelled magazine is kept
constexpr float kShellPitchLow = 0.95f;        // random pitch of a shell step, this share of the time scale up to it
// Guns whose built-in camera reload is the rifle's.
bool RifleReload(int weaponNumber) { return weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7; }
}  // namespace

// True means only that the routine was started; Reload may still leave at its own checks. While
// sprintReloadState stays set, a cancelled magazine grants no rounds, however late the cancel
// comes.
bool WeaponBehavior::CheckForReload() {
  const std::optional<FPSInputState> input = Buttons();
  const bool fireHold = input && input->fireHold;
  if (!Reloading() && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
      Time::time() - shootStartTime > fireRate && !fireHold) {
    sprintReloadState = true;
    StartCoroutine("Reload", Reload());
    return true;
  }
  return false;
}

void WeaponBehavior::ReloadSupervision(float now) {
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const std::optional<FPSInputState> input = Buttons();
  const bool fireHold = input && input->fireHold;
  const bool magazine = bulletsToReload == bulletsPerClip;
  const bool sprintReload = walker && walker->sprintReload;
  // Sprinting cancels only while moving with fire not held. Holding fire cancels only a shell
  // reload, after two counted steps: with bulletsToReload 1, bulletsReloaded must have reached 2.
  const bool cancel =
      (walker && walker->sprintActive && walker->moving && !sprintReload && !walker->cancelSprint && !fireHold) ||
      (fireHold && !magazine && bulletsReloaded >= 2 * bulletsToReload && reloadEndTime + reloadTime < now) ||
      Hidden();
  if (!cancel) {
    if (bulletsLeft <= 0 && now - shootStartTime > fireRate && (canShoot || sprintReload) && ammo >= 1 &&
        !Reloading() && !Switching() && !Hidden() && now > startTime + readyTimeAmt)
      StartCoroutine("Reload", Reload());
    return;
  }
  Ironsights* sights = IronsightsComponent;
  if (!sights || !sights->reloading) return;
  sights->reloading = false;
  // Left running, the routine would finish its wait and load rounds in spite of the cancel.
  StopCoroutine("Reload");
  if (!magazine) {
    // Zero also makes the next shell reload begin with a step that does not wait.
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = kNoTime;
  }
  SetSpeed(CameraAnimatorComponent, 1);
  Trigger(CameraAnimatorComponent, "CamIdle");
  // With reloadTime 2, a magazine started at 10.0 is kept only if the cancel comes after 11.0.
  if (magazine && reloadStartTime + reloadTime * kMagazineInShare < now && !sprintReloadState) {
    // More than half done: the new magazine is in, do not lose it.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      ammo -= bulletsNeeded;
      bulletsLeft = bulletsPerClip;
    }
    sprintReloadState = true;
  } else {
    if (AudioSource* fx = otherfx) fx->clip = nullptr;
    if (magazine) Trigger(WeaponAnimatorComponent, "Reload");
  }
}

Routine WeaponBehavior::Reload() {
  float now = Time::time();
  // 1. Every reload step brings the off-screen indicators and the outlines back.
  if (BulletTime* coordinator = BulletTime::Current()) coordinator->ReactivateIndicatorsAndOutline();
  // 2-3.
  if (meleeActive || Hidden() || Time::timeSinceLevelLoad() <= kLevelStartQuiet) co_return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const bool sprintingHard = walker && walker->sprintActive &&
                             (std::fabs(horizontal) > kSprintInput || std::fabs(vertical) > kSprintInput) && !walker->cancelSprint &&
                             !walker->sprintReload;
  // These exits come before the reloading flag is raised, so a refused run leaves it as it was.
  // The run started after the last reserve shell also ends here.
  if (sprintingHard || ammo <= 0) co_return;
  // 4. Reloading always leaves the scope.
  if (FPSPlayer* player = FPSPlayerComponent) player->zoomed = false;
  const bool magazine = bulletsToReload == bulletsPerClip;
  Animator* camAnim = CameraAnimatorComponent;
  // 5.
  if (magazine) {
    if (AudioSource* fx = otherfx) {
      fx->volume = 1;
      fx->clip = reloadSnd;
      fx->Play();
    }
    if (camAnim) {
      camAnim->speed = 1;
      const char* builtIn = RifleReload(weaponNumber) ? "CamReloadAK47" : "CamReloadMP5";
      if (PistolSprintAnim)
        camAnim->SetTrigger("CamReloadPistol");
      else if (!ReloadAnimation.empty()) {
        if (!camAnim->SetTrigger(ReloadAnimation)) camAnim->SetTrigger(builtIn);
      } else {
        camAnim->SetTrigger(builtIn);
      }
    }
    Trigger(WeaponAnimatorComponent, "Reload");
  }
  // 6.
  if (Ironsights* s = IronsightsComponent) s->reloading = true;
  reloadStartTime = now;
  burstState = false;
  burstShotsFired = 0;
  // 7.
  if (magazine || bulletsReloaded > 0) {
    // The first shell step has bulletsReloaded at 0 and loads without waiting. The clock is read
    // again afterwards so that reloadEndTime marks the loading, not the start of the wait.
    co_await WaitForSeconds(reloadTime);
    now = Time::time();
  }
  // 8-9.
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  if (magazine) {
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    // Clip size 30 with 10 left needs 20: a reserve of 15 gives 25 and 0, a reserve of 50 gives 30
    // and 30.
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      ammo -= bulletsNeeded;
      bulletsLeft = bulletsPerClip;
    }
    co_return;
  }
  // 10. One shell step.
  const int n = bulletsToReload;
  // With clip size 8, 6 left, steps of 1 and ample ammo, the first run makes 7 and the second 8;
  // the third needs 0, adds nothing and ends the chain below.
  if (bulletsNeeded < n) {
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      bulletsLeft = bulletsPerClip;
      ammo -= bulletsNeeded;
      bulletsReloaded += n;
    }
  } else if (ammo < n) {
    bulletsLeft += ammo;
    ammo = 0;
  } else {
    bulletsLeft += n;
    ammo -= n;
    bulletsReloaded += n;
  }
  // 11.
  if (bulletsNeeded <= 0) {
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
    bulletsReloaded = 0;
    co_return;
  }
  // 12. The next step runs up to its wait now.
  StartCoroutine("Reload", Reload());
  Trigger(WeaponAnimatorComponent, "Reload");
  Trigger(camAnim, "CamReloadSingle");
  // 13.
  const bool bodyAnim = PlayerModelAnim && !(walker && walker->prone);
  AudioSource* fx = otherfx;
  // bulletsNeeded is still the count from before this step, because the run just started is
  // waiting or has already left. With steps of 1, a need of 2 means another shell follows, a need
  // of 1 that this was the last.
  if (bulletsToReload < bulletsNeeded && ammo > 0) {
    if (fx) fx->clip = reloadSnd;
    if (bodyAnim) PlayerModelAnim->SetTrigger("ReloadSingle");
  } else {
    if (fx) fx->clip = reloadLastSnd;
    Trigger(WeaponAnimatorComponent, "Neutral");
    if (bodyAnim) {
      PlayerModelAnim->SetTrigger("ReloadLast");
      if (tpUseShotgunAnims) Trigger(tpShotgunAnim, "Pump");
    }
    reloadLastStartTime = now;
    // Has to come after StartCoroutine, since the next run raises the flag again before it waits.
    if (Ironsights* s = IronsightsComponent) s->reloading = false;
  }
  // 14.
  if (fx) {
    const float scale = Time::timeScale();
    fx->volume = 1;
    // At a time scale of 0.5 the pitch falls between 0.475 and 0.5, so the sound slows with the
    // game.
    fx->pitch = Random::Range(kShellPitchLow * scale, scale);
    if (fx->clip) fx->PlayOneShot(fx->clip, 1);
  }
  reloadEndTime = now;
}

}  // namespace sniper
