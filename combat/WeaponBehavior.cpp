/*
 * Connects a weapon to the camera, player, inventory and audio sources, and brings its ammunition
 * and pose into a valid starting state. Start does the full set-up once, following the chain from
 * main camera to camera control to player to the player's components. InitializeWeapon runs at
 * each draw: it looks up again the references it needs, reclaims the audio sources, updates the
 * HUD and, during a weapon switch, starts the ready delay. SetUpgrades has to come before Start,
 * which clamps and copies the values it changes. The small queries tolerate absent collaborators,
 * so the weapon's other code can call them without null checks.
 */
#include "combat/WeaponBehavior.h"

#include <algorithm>

#include "combat/UpgradeApplication.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/AmmoText.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {
// Lies before any game time, so it cannot be mistaken for the time of a real shot.
constexpr float kNotFiredYet = -1.0f;          // game time of the last shot before the first
constexpr float kPistolSprintRecovery = 0.2f;  // seconds after sprinting before a pistol fires
constexpr float kSprintRecovery = 0.4f;        // the same for every other weapon
}  // namespace

// ---- small helpers and queries ------------------------------------------------

void WeaponBehavior::Trigger(Animator* a, const char* name) {
  // Several animators are optional, so a null one is ignored here and callers need no check.
  if (a) a->SetTrigger(name);
}

// An animator without a controller has no states to play or query, so it counts as not
// initialised.
bool WeaponBehavior::Initialised(Animator* a) { return a && a->runtimeAnimatorController; }

void WeaponBehavior::SetSpeed(Animator* a, float speed) {
  if (a) a->speed = speed;
}

void WeaponBehavior::Enable(Behaviour* b, bool on) {
  if (b) b->SetEnabled(on);
}

Vec3 WeaponBehavior::SafeNormalized(const Vec3& v) { return Vector3::Normalized(v); }

// This query and the four after it read state owned by other components and answer false when the
// component was not found.
bool WeaponBehavior::ThirdPerson() const {
  CameraControl* cc = CameraControlComponent;
  return cc && cc->thirdPersonActive;
}
bool WeaponBehavior::Reloading() const {
  Ironsights* s = IronsightsComponent;
  return s && s->reloading;
}
bool WeaponBehavior::Switching() const {
  WeaponHolder* p = PlayerWeaponsComponent;
  return p && p->Switching();
}
bool WeaponBehavior::Hidden() const {
  FPSRigidBodyWalker* w = FPSWalkerComponent;
  return w && w->hideWeapon;
}
bool WeaponBehavior::Zoomed() const {
  FPSPlayer* p = FPSPlayerComponent;
  return p && p->zoomed;
}

// InputComponent is held as a plain Behaviour, hence the cast. An empty result means there is no
// input record, which differs from a record with no button pressed.
std::optional<FPSInputState> WeaponBehavior::Buttons() const {
  FPSInput* input = ComponentCast<FPSInput>(InputComponent.Get());
  if (!input) return std::nullopt;
  return input->InputState();
}

// The fallback of 1 lies above kIdleSettled (0.65), so a weapon without a sprint animator counts
// as settled at once.
float WeaponBehavior::AnimatorIdleProgress() const {
  Animator* a = AnimatorComponent;
  // Without a sprint animator there is no idle motion to wait for.
  if (!a || !a->runtimeAnimatorController) return 1.0f;
  return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
}

// Plays a clip once at full volume whatever the source's own volume is.
void WeaponBehavior::PlayOnce(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  if (!source || !clip) return;
  // A one-shot is scaled by the source's volume, so the reciprocal cancels it: at volume 0.25 the
  // scale is 4 and the product 1. A source at volume 0 uses scale 1, which avoids dividing by zero
  // and stays silent.
  source->PlayOneShot(clip, source->volume > 0 ? 1.0f / source->volume : 1.0f);
}

// Keeps a per-frame problem from flooding the log. The key alone decides whether something was
// reported, so the message may carry changing details.
void WeaponBehavior::ReportOnce(const std::string& key, const std::string& message) {
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  Log::Warning(message);
}

// Returns a copy of the current values, so callers must ask again to see later changes.
FPSWeaponInfo WeaponBehavior::WeaponInfo() const {
  FPSWeaponInfo w;
  w.unarmed = unarmed;
  // A non-zero swing delay is what marks a melee weapon; there is no separate flag for it.
  w.melee = meleeSwingDelay != 0;
  w.canZoom = canZoom;
  w.imageZoom = imageZoom;
  w.zoomFOV = zoomFOV;
  w.zoomSensitivity = zoomSensitivity;
  w.unzoomPosition = {unzoomXPosition, unzoomYPosition, unzoomZPosition};
  w.zoomPosition = {zoomXPosition, zoomYPosition, zoomZPosition};
  w.sprintPosition = {sprintXPosition, sprintYPosition, sprintZPosition};
  w.crouchYPosition = crouchYPosition;
  w.crouchXPosition = crouchXPosition;
  w.walkYPosition = walkYPosition;
  w.swayAmountUnzoomed = swayAmountUnzoomed;
  w.swayAmountZoomed = swayAmountZoomed;
  w.kickBackAmtUnzoom = kickBackAmtUnzoom;
  w.kickBackAmtZoom = kickBackAmtZoom;
  w.lastShotTime = shootStartTime;
  w.horizontalDZ = horizontalDZ;
  w.verticalDZUpper = verticalDZUpper;
  w.verticalDZLower = verticalDZLower;
  w.shellDuration = shellDuration;
  w.shellRotateUp = shellRotateUp;
  w.shellRotateSide = shellRotateSide;
  return w;
}

// ---- set-up -----------------------------------------------------------------

void WeaponBehavior::Start() {
  // 1-3: the camera, the player and its framework pieces.
  myTransform = transform();
  // Everything below hangs on the main camera. Without one, each step yields null or is skipped,
  // and the set-up carries on with an error in the log.
  Camera* cam = Camera::main();
  mainCamTransform = cam ? cam->transform() : nullptr;
  CameraControl* cc = cam ? cam->GetComponent<CameraControl>() : nullptr;
  if (cc) {
    playerObj = cc->playerObj;
    weaponObj = cc->weaponObj;
  } else {
    Log::Error(Str("WeaponBehavior '", gameObject()->name(), "': the main camera has no CameraControl"));
  }
  AnimatorComponent = GetComponent<Animator>();
  CameraAnimatorComponent = cam ? cam->GetComponent<Animator>() : nullptr;
  if (GameObject* mesh = weaponMesh) WeaponAnimatorComponent = mesh->GetComponent<Animator>();
  FPSPlayer* player = playerObj ? playerObj->GetComponent<FPSPlayer>() : nullptr;
  FPSPlayerComponent = player;
  if (player) {
    FPSWalkerComponent = player->FPSWalkerComponent;
    IronsightsComponent = player->IronsightsComponent;
    PlayerWeaponsComponent = ComponentCast<WeaponHolder>(player->PlayerWeaponsComponent.Get());
    Behaviour* input = player->InputComponent.Get();
    // Stored only if it really is an FPSInput; otherwise the field is null and Buttons reports no
    // input.
    InputComponent = ComponentCast<FPSInput>(input) ? input : nullptr;
    MouseLookComponent = player->MouseLookComponent;
    WeaponEffectsComponent = player->WeaponEffectsComponent;
    WeaponPivotComponent = player->WeaponPivotComponent;
  } else {
    Log::Error(Str("WeaponBehavior '", gameObject()->name(), "': the player has no FPSPlayer"));
  }
  CameraControlComponent = cc;
  if (cc) PlayerCharacterComponent = cc->PlayerCharacterComponent;
  // Reached through Ironsights, so it must follow the player block that finds that component.
  if (Ironsights* s = IronsightsComponent) CamAndWeapAnimsComponent = s->CamAndWeapAnimsComponent;
  // 4.
  if (GameObject* mesh = weaponMesh) {
    // Remembers the model's untouched position and scale, so that the shrinking for third-person
    // view can be undone.
    weaponMeshInitalPos = mesh->transform()->localPosition();
    initialWeaponMeshScale = mesh->transform()->localScale();
  }
  // 5.
  if (player) {
    AmmoText1 = player->ammoUiObj ? player->ammoUiObj->GetComponent<AmmoText>() : nullptr;
    AmmoText2 = player->ammoUiObjShadow ? player->ammoUiObjShadow->GetComponent<AmmoText>() : nullptr;
  }
  // 6.
  aSources.clear();
  if (GameObject* w = weaponObj)
    for (AudioSource* s : w->GetComponents<AudioSource>()) aSources.emplace_back(s);
  // The order of the sources on the weapon holder matters: 0 is the shot, 1 the other sounds, 2
  // the second automatic-fire source. Source 0 serves as both firefx and autoFireAsource1.
  if (aSources.size() >= 3) {
    otherfx = aSources[1];
    firefx = aSources[0];
    // Copies the clip chosen by now, so a silencer must already have replaced fireSnd.
    firefx->clip = fireSnd;
    autoFireAsource1 = aSources[0];
    autoFireAsource2 = aSources[2];
  } else {
    Log::Error(Str("WeaponBehavior '", gameObject()->name(), "': the weapon holder needs three audio sources"));
  }
  // 7.
  if (WeaponHolder* inv = PlayerWeaponsComponent) {
    shadeColor = inv->ShadeColor();
    sunLightObj = inv->SunLight();
  }
  meshRenderers.clear();
  if (GameObject* mesh = weaponMesh)
    for (Renderer* r : mesh->GetComponentsInChildren<Renderer>(true)) meshRenderers.emplace_back(r);
  // The tint needs materials to reach; a shaded weapon tints its own.
  if (shadeWeapon && materialList.empty())
    for (auto& r : meshRenderers)
      if (Renderer* rr = r) materialList.push_back(rr->material());
  if (FPSRigidBodyWalker* w = FPSWalkerComponent) capsule = w->capsule;
  // 8-9.
  if (!shotOrigin && muzzleFlash) muzzleFlash->SetLocalEulerAngles(Vector3::zero);
  if (Transform* flash = muzzleFlash) {
    FPmuzzleRenderer = flash->gameObject()->GetComponent<Renderer>();
    if (GameObject* light = muzzleLightObj) muzzleLightComponent = light->GetComponent<Light>();
  }
  if (ParticleSystem* smoke = muzzleSmokeParticles) muzzleSmokeComponent = smoke->GetComponent<Renderer>();
  // 10.
  if (unarmed) return;
  // 11.
  if (meleeSwingDelay != 0) {
    // A melee weapon starts with a full magazine, whatever count the template holds.
    bulletsLeft = bulletsPerClip;
  } else {
    if (muzzleFlash) {
      if (Renderer* r = FPmuzzleRenderer) {
        // The flash stays hidden until a shot shows it; its tint is read from the material as the
        // starting colour.
        r->SetEnabled(false);
        muzzleFlashColor = r->material()->GetColor("_TintColor");
      }
      Enable(TPmuzzleRenderer, false);
      if (muzzleLightObj) Enable(muzzleLightComponent, false);
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With 45 bullets and a magazine of 40, 40 remain.
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
  }
  // 12.
  muzzleFlashReduction = projectileCount >= 2 ? kFlashFadePellets : (semiAuto ? kFlashFadeSemi : kFlashFadeAuto);
  // 13.
  liquidMask = bulletMask & ~(1 << kWaterLayer);
  // Replaces the declared -16. An unarmed weapon has already returned above and keeps that value.
  shootStartTime = kNotFiredYet;
  shotSpreadAmt = shotSpread;
  gunAngles = gunAnglesTarget;
  if (GameObject* mesh = weaponMesh) initialRollAngle = mesh->transform()->localEulerAngles().z;
  myTransform->SetLocalEulerAngles(gunAngles);
  // 14.
  initialSilentShots = silentShots;
  ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
  // A step larger than the magazine becomes a whole-magazine reload: the defaults of 50 and 30
  // give 30. A smaller step is kept and means loading shell by shell.
  bulletsToReload = std::clamp(bulletsToReload, 0, std::max(0, bulletsPerClip));
  // 15.
  recoveryTimeAmt = PistolSprintAnim ? kPistolSprintRecovery : kSprintRecovery;
}

// Prepares the weapon each time it is drawn. The first half always runs; the early returns further
// down reserve the ready delay, sound and animation for a real weapon switch.
void WeaponBehavior::InitializeWeapon() {
  // 1.
  myTransform = transform();
  Camera* cam = Camera::main();
  mainCamTransform = cam ? cam->transform() : nullptr;
  // Without a camera control the references found earlier are kept.
  if (CameraControl* cc = cam ? cam->GetComponent<CameraControl>() : nullptr) {
    playerObj = cc->playerObj;
    weaponObj = cc->weaponObj;
    CameraControlComponent = cc;
  }
  FPSPlayer* player = playerObj ? playerObj->GetComponent<FPSPlayer>() : nullptr;
  FPSPlayerComponent = player;
  if (player) IronsightsComponent = player->IronsightsComponent;
  // Taken from the weapon holder object itself, where Start goes through the player.
  PlayerWeaponsComponent = weaponObj ? weaponObj->GetComponent<WeaponHolder>() : nullptr;
  if (GameObject* mesh = weaponMesh) WeaponAnimatorComponent = mesh->GetComponent<Animator>();
  FPSWalkerComponent = playerObj ? playerObj->GetComponent<FPSRigidBodyWalker>() : nullptr;
  // 2.
  aSources.clear();
  if (GameObject* w = weaponObj)
    for (AudioSource* s : w->GetComponents<AudioSource>()) aSources.emplace_back(s);
  // The sources belong to the holder and not to this weapon, so each draw must put this weapon's
  // shot sound back on them.
  if (aSources.size() >= 3) {
    otherfx = aSources[1];
    firefx = aSources[0];
    firefx->clip = fireSnd;
    // A blend of 0 makes the sound two-dimensional, so the player's own shots do not vary with
    // distance or direction.
    firefx->spatialBlend = 0;
    firefx->panStereo = 0;
    firefx->velocityUpdateMode = AudioVelocityUpdateMode::Auto;
    autoFireAsource1 = aSources[0];
    autoFireAsource2 = aSources[2];
    autoFireAsource2->clip = fireSnd;
  }
  // 3-4.
  firingPauseMinimumTime = fireRate;
  // Clears a pull that was interrupted when the weapon was last put away.
  CancelWeaponPull(false);
  // 5.
  if (FPSRigidBodyWalker* w = FPSWalkerComponent) capsule = w->capsule;
  muzzActive = true;
  if (player) {
    AmmoText1 = player->ammoUiObj ? player->ammoUiObj->GetComponent<AmmoText>() : nullptr;
    AmmoText2 = player->ammoUiObjShadow ? player->ammoUiObjShadow->GetComponent<AmmoText>() : nullptr;
    if (GameObject* canvas = player->canvasObj) canvas->SetActive(true);
    // Unarmed and melee weapons have no ammunition to show, so their counters are hidden even if
    // the player shows ammunition.
    bool show = player->showAmmo && !unarmed && meleeSwingDelay == 0;
    for (AmmoText* counter : {AmmoText1.Get(), AmmoText2.Get()})
      if (counter) Enable(counter->textComponent.Get(), show);
  }
  // 6.
  if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0)
    if (FPSRigidBodyWalker* w = FPSWalkerComponent) w->hideWeapon = true;
  // 7.
  if (useLight) {
    // The lamp parts follow lightOn, so the light comes back as it was when the weapon was put
    // away.
    Enable(lightConeMesh, lightOn);
    Enable(spot, lightOn);
    Enable(point, lightOn);
  }
  // 8.
  if (unarmed) return;
  // A weapon that does not reload and has no reserve left has nothing to make ready, unless it is
  // a melee weapon.
  if (ammo <= 0 && !doReload && meleeSwingDelay <= 0) return;
  if (Time::timeSinceLevelLoad() < kLevelStartQuiet) return;
  // Initialising the weapon outside a switch ends here, leaving a running reload and the draw time
  // alone.
  if (!Switching()) return;
  // 9.
  StopCoroutine("Reload");
  // The stopped sequence can no longer clear this flag itself. Left set, it would make Reloading
  // answer true for the newly drawn weapon.
  if (Ironsights* s = IronsightsComponent) s->reloading = false;
  // The ready delay set below counts from this moment.
  startTime = Time::time();
  gunAngles = gunAnglesTarget;
  myTransform->SetLocalEulerAngles(gunAngles);
  // 10.
  if (isOffhandThrow) {
    // The flag holds for one draw only, so it is cleared as soon as it is read.
    isOffhandThrow = false;
    // With the default values the delay is 0.6 * 0.4 = 0.24 seconds, and neither the ready sound
    // nor the animation plays.
    readyTimeAmt = readyTime * offhandThrowReadyMod;
  } else {
    readyTimeAmt = readyTime;
    PlayOnce(otherfx, readySnd);
    WeaponHolder* inv = PlayerWeaponsComponent;
    // During an off-hand throw the ready animation is left out, though the sound above has already
    // been started.
    if (!inv || !inv->OffhandThrowActive()) Trigger(WeaponAnimatorComponent, "Ready");
  }
}

void WeaponBehavior::SetUpgrades() { UpgradeApplication::SetUpgrades(*this); }

}  // namespace sniper
