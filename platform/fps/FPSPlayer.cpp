/*
 * Runs the player's health, zoom, field of view, pain overlay and slow motion. Update settles the
 * zoom state first, because the field of view follows from it in the same frame. Both ways of
 * taking damage meet in TakeDamage, which restarts the pain fade and calls Die at 0; Die passes
 * the death on to the current level. Slow motion runs apart from this as a coroutine timed in real
 * seconds, since it changes the game clock itself.
 */
#include "platform/fps/FPSPlayer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSInput.h"
#include "platform/fps/FPSLevel.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/fps/WeaponPivot.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace sniper {

void FPSPlayer::Reflect(TypeBuilder<FPSPlayer>& t) {
  t.Field("hitPoints", &FPSPlayer::hitPoints)
      .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
      .Field("invulnerable", &FPSPlayer::invulnerable)
      .Field("restarting", &FPSPlayer::restarting)
      .Field("zoomed", &FPSPlayer::zoomed)
      .Field("canBackstab", &FPSPlayer::canBackstab)
      .Field("defaultFov", &FPSPlayer::defaultFov)
      .Field("zoomFovSmoothTime", &FPSPlayer::zoomFovSmoothTime)
      .Field("showAmmo", &FPSPlayer::showAmmo)
      .Field("ammoUiObj", &FPSPlayer::ammoUiObj)
      .Field("ammoUiObjShadow", &FPSPlayer::ammoUiObjShadow)
      .Field("canvasObj", &FPSPlayer::canvasObj)
      .Field("painFadeObj", &FPSPlayer::painFadeObj)
      .Field("painFadeAlpha", &FPSPlayer::painFadeAlpha)
      .Field("painFadeSpeed", &FPSPlayer::painFadeSpeed)
      .Field("sloMoTimeScale", &FPSPlayer::sloMoTimeScale)
      .Field("bulletTimeActive", &FPSPlayer::bulletTimeActive)
      .Field("lastHitTime", &FPSPlayer::lastHitTime)
      .Field("lastDamageTime", &FPSPlayer::lastDamageTime)
      .Field("lastDamageFrom", &FPSPlayer::lastDamageFrom)
      .Field("lastDamageFromKnown", &FPSPlayer::lastDamageFromKnown)
      .Field("dead", &FPSPlayer::dead)
      .Field("FPSWalkerComponent", &FPSPlayer::FPSWalkerComponent)
      .Field("IronsightsComponent", &FPSPlayer::IronsightsComponent)
      .Field("MouseLookComponent", &FPSPlayer::MouseLookComponent)
      .Field("WeaponEffectsComponent", &FPSPlayer::WeaponEffectsComponent)
      .Field("WeaponPivotComponent", &FPSPlayer::WeaponPivotComponent)
      .Method("ApplyDamage", &FPSPlayer::ApplyDamage)
      .Method("HealPlayer", &FPSPlayer::HealPlayer)
      .Method("UpdateHitTime", &FPSPlayer::UpdateHitTime)
      .Method("StartBulletTime", &FPSPlayer::StartBulletTime);
}
SNIPER_COMPONENT(FPSPlayer)

void FPSPlayer::Awake() { FindComponents(); }

void FPSPlayer::Start() {
  FindComponents();
  // Takes the starting state as already applied, so the first Update does not announce a zoom
  // change that never happened.
  zoomApplied_ = zoomed;
}

// Called from both Awake and Start. Only empty references are looked up, so those assigned
// beforehand stay, and the second call can fill in what the first did not find.
void FPSPlayer::FindComponents() {
  GameObject* self = gameObject();
  if (!FPSWalkerComponent) FPSWalkerComponent = GetComponentInChildren<FPSRigidBodyWalker>(true);
  if (!IronsightsComponent) IronsightsComponent = GetComponentInChildren<Ironsights>(true);
  if (!MouseLookComponent) MouseLookComponent = GetComponentInChildren<SmoothMouseLook>(true);
  if (!WeaponEffectsComponent) WeaponEffectsComponent = GetComponentInChildren<WeaponEffects>(true);
  if (!WeaponPivotComponent) WeaponPivotComponent = GetComponentInChildren<WeaponPivot>(true);
  if (!InputComponent) InputComponent = FPSInput::ComponentOn(self);
  if (!PlayerWeaponsComponent) {
    // The inventory: the weapon holder on the rig, or under the main camera.
    PlayerWeaponsComponent = self->GetComponentInChildren<WeaponHolder>(true);
    if (!PlayerWeaponsComponent)
      if (Camera* cam = Camera::main()) PlayerWeaponsComponent = cam->gameObject()->GetComponentInChildren<WeaponHolder>(true);
  }
}

void FPSPlayer::ApplyDamage(float damage) {
  if (invulnerable || dead || hitPoints <= 0 || damage <= 0) return;
  // Cleared so that this hit is not paired with the position of an earlier one.
  lastDamageFromKnown = false;
  TakeDamage(damage);
}

void FPSPlayer::ApplyDamageFrom(float damage, const Vec3& from) {
  // Tested before the source is stored, so an ignored hit leaves the last recorded direction
  // untouched.
  if (invulnerable || dead || hitPoints <= 0 || damage <= 0) return;
  lastDamageFrom = from;
  lastDamageFromKnown = true;
  TakeDamage(damage);
}

void FPSPlayer::TakeDamage(float damage) {
  hitPoints = std::max(0.0f, hitPoints - damage);
  lastDamageTime = Time::time();
  // Set rather than added, so hits in quick succession restart the fade but never go beyond
  // painFadeAlpha.
  painAlpha_ = painFadeAlpha;
  if (hitPoints <= 0) Die();
}

void FPSPlayer::HealPlayer(float amount) {
  // Healing cannot bring a dead player back. Below, the sum is capped: with a maximum of 100, 90
  // plus 25 gives 100.
  if (dead || amount <= 0) return;
  hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

void FPSPlayer::UpdateHitTime() { lastHitTime = Time::time(); }

void FPSPlayer::Die() {
  if (dead) return;
  // Set before the level is told, so a further call returns at once and the death is reported
  // once.
  dead = true;
  // The next Update sees the difference from zoomApplied_ and takes the scope out through the
  // usual path.
  zoomed = false;
  Log::Info("Player died");
  // The level in play, not merely the first controller of the scene: a
  // gameplay scene holds one per game mode and only the chosen one runs.
  if (FPSLevel* level = FPSLevel::Current()) {
    level->LevelFaild();
    return;
  }
  Log::Warning("FPSPlayer: no level in play; the player's death is not reported");
}

void FPSPlayer::StartBulletTime(float duration) { StartCoroutine("ActivateBulletTime", ActivateBulletTime(duration)); }

Routine FPSPlayer::ActivateBulletTime(float duration) {
  // Real time, because game time would itself run slower and lengthen the period.
  const double until = Time::realtimeSinceStartupAsDouble() + std::max(0.0f, duration);
  if (bulletTimeActive) {
    // Already slow: the running period is stretched, not stacked.
    sloMoUntil_ = std::max(sloMoUntil_, until);
    co_return;
  }
  // Another slow-down (pause, the action camera) owns the clock: leave it alone.
  if (Time::timeScale() != 1.0f) co_return;
  bulletTimeActive = true;
  sloMoUntil_ = until;
  Time::SetTimeScale(sloMoTimeScale);
  // The end is read again after each wait, since a later call may have moved it. If the period
  // runs to 12 s and a call at 10 s asks for 3 s, this loop goes on to 13 s; a call for 1 s
  // changes nothing.
  while (Time::realtimeSinceStartupAsDouble() < sloMoUntil_)
    co_await WaitForSecondsRealtime(static_cast<float>(sloMoUntil_ - Time::realtimeSinceStartupAsDouble()));
  // Restores normal speed only if the clock still has the scale set here; a value that something
  // else has set since then stays.
  if (Time::timeScale() == sloMoTimeScale) Time::SetTimeScale(1.0f);
  bulletTimeActive = false;
}

void FPSPlayer::Update() {
  ApplyZoomState();
  UpdateFov();
  UpdatePainFade();
}

void FPSPlayer::ApplyZoomState() {
  FPSInput* input = ComponentCast<FPSInput>(InputComponent.Get());
  FPSWeapon* weapon = FPSWeapon::Of(WeaponBehaviorComponent);
  Ironsights* sights = IronsightsComponent;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  const FPSWeaponInfo info = weapon ? weapon->WeaponInfo() : FPSWeaponInfo{};
  // Without a weapon the info above is only a default, so the pointer is tested first. When this
  // turns false, as during a reload, an active zoom is ended below.
  const bool canZoomNow = weapon && !info.unarmed && info.canZoom && !dead && !restarting &&
                          !(sights && sights->reloading) && !(walker && walker->hideWeapon);
  const bool hold = input && input->InputState().zoomHold;
  const ZoomMode mode = sights ? sights->zoomMode : ZoomMode::both;
  const float now = Time::time();
  // The zoom state is frozen while the clock stands still.
  if (Time::timeScale() > 0) {
    if (!canZoomNow) {
      zoomed = false;
    } else if (mode == ZoomMode::hold) {
      zoomed = hold;
    } else {
      // A tap toggles; in `both` a hold longer than a tap zooms until let go.
      if (hold && !prevZoomHold_) {
        // Changes on the press, not on the release, so a zoom starts without waiting to learn
        // whether this is a tap or a hold.
        zoomed = !zoomed;
        zoomHoldStart_ = now;
      }
      // Pressed at 5.0 s from the unzoomed state: letting go at 5.2 s counts as a tap and stays
      // zoomed, letting go at 5.6 s zooms out.
      if (mode == ZoomMode::both && !hold && prevZoomHold_ && now - zoomHoldStart_ > 0.4f) zoomed = false;
    }
  }
  // Recorded even while the clock stands still, so a button pressed during a pause and still held
  // afterwards does not count as a new press.
  prevZoomHold_ = hold;
  if (zoomed == zoomApplied_) return;
  // Scope in or out: the input record may fire on zoom release only while in,
  // and the inventory shows its scope overlay for scoped weapons.
  zoomApplied_ = zoomed;
  if (input) input->SetScopeReady(zoomed);
  // Zooming in is sent only for weapons with imageZoom, but zooming out is sent for all of them,
  // so the overlay does not stay up if the weapon has changed or gone in the meantime.
  if (Behaviour* inv = PlayerWeaponsComponent; inv && (info.imageZoom || !zoomed)) {
    const Json arg = zoomed;
    CallMethod(inv, "SwitchZoom", &arg);
  }
}

void FPSPlayer::UpdateFov() {
  Camera* cam = Camera::main();
  if (!cam) return;
  FPSWeapon* weapon = FPSWeapon::Of(WeaponBehaviorComponent);
  const float target = zoomed && weapon ? weapon->WeaponInfo().zoomFOV : defaultFov;
  // Unscaled time keeps the zoom at its normal pace during slow motion.
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0 || zoomFovSmoothTime <= 0) {
    cam->fieldOfView = target;
    return;
  }
  cam->fieldOfView = Mathf::SmoothDamp(cam->fieldOfView, target, fovVelocity_, zoomFovSmoothTime, dt);
  // Smoothing only creeps up on its target, so the last hundredth of a degree is closed in one
  // step.
  if (std::fabs(cam->fieldOfView - target) < 0.01f) cam->fieldOfView = target;
}

void FPSPlayer::UpdatePainFade() {
  GameObject* overlay = painFadeObj;
  if (!overlay) return;
  // Also unscaled: from an alpha of 0.5 at a speed of 0.25 the overlay is gone after 2 real
  // seconds, even in slow motion.
  painAlpha_ = std::max(0.0f, painAlpha_ - painFadeSpeed * Time::unscaledDeltaTime());
  if (Image* image = overlay->GetComponent<Image>()) image->color.a = painAlpha_;
  const bool show = painAlpha_ > 0;
  // Switches the overlay only when its state differs, and turns it off once it is fully
  // transparent.
  if (overlay->activeSelf() != show) overlay->SetActive(show);
}

}  // namespace sniper
