/*
 * Runs the bullet-time sequence in answer to three ballistics events that OnEnable subscribes to.
 * StartBulletTime only fires the bullet; the started event then hides the HUD and silences the
 * target, each hit on a damageable part applies the kill, and the ended event undoes the hiding.
 * The state carried from start to end is tempNpc, whose attacks were switched off, and
 * fixedStepAtStart, the physics step to put back. Missing scene references are mostly logged or
 * skipped, so one absent piece does not stop the remaining steps.
 */
#include "player/BulletTimeManager.h"

#include <cstdio>

#include "combat/LocationDamage.h"
#include "combat/WeaponBehavior.h"
#include "levels/Level.h"
#include "levels/LevelsController.h"
#include "platform/ballistics/AS_ActionCamera.h"
#include "platform/ballistics/BallisticsSystem.h"
#include "platform/ballistics/BulletProperties.h"
#include "platform/ballistics/HitEffectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/render/OutlineEffect.h"
#include "platform/services/OffScreenIndicator.h"
#include "platform/ui/Image.h"
#include "player/PlayerWeapons.h"

namespace sniper {

namespace {

// Two decimals per component, for the hit log line only; snprintf cuts off anything beyond the
// buffer instead of overrunning it.
std::string VecText(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// Empty entries are skipped, so a list with unset slots still has its other objects switched.
void SetAllActive(const std::vector<Ref<GameObject>>& list, bool active) {
  for (const Ref<GameObject>& r : list)
    if (GameObject* go = r) go->SetActive(active);
}

}  // namespace

// The first manager to wake keeps the role; a later one changes neither instance nor the current
// registration until the holder is destroyed and clears them.
void BulletTimeManager::Awake() {
  if (!instance) {
    instance = this;
    SetCurrent(this);
  }
}

void BulletTimeManager::AddEnemyHealthBar(GameObject* bar) { EnemyHealthBars.emplace_back(bar); }

// The subscribed_ flag keeps a repeated enable from adding the handlers twice, which would make
// one hit deal its damage twice. The returned ids are kept because OnDisable needs them to remove
// exactly these handlers.
void BulletTimeManager::OnEnable() {
  if (subscribed_) return;
  BallisticsSystem& sys = BallisticsSystem::Get();
  anyHitSub_ = sys.anyHit.Add(this, [this](const BulletHitPoint& p) { OnAnyHit(p); });
  startSub_ = sys.bulletTimeStarted.Add(
      this, [this](Transform* bullet, Transform* hitTarget, const std::vector<Vec3>& path, float distance) {
        OnBulletTimeStart(bullet, hitTarget, path, distance);
      });
  endSub_ = sys.bulletTimeEnded.Add(this, [this] { OnBulletTimeEnd(); });
  subscribed_ = true;
}

// The flag is cleared before the system is looked up, so the next enable subscribes again even if
// there was no system left to unsubscribe from.
void BulletTimeManager::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  BallisticsSystem* sys = BallisticsSystem::Find();
  if (!sys) return;
  sys->anyHit.Remove(anyHitSub_);
  sys->bulletTimeStarted.Remove(startSub_);
  sys->bulletTimeEnded.Remove(endSub_);
}

// A missing bullet is only warned about here; StartBulletTime still passes the empty reference on.
void BulletTimeManager::Start() {
  if (BulletProperties* props = myBulletProperties)
    BallisticsSystem::Get().ActivateBullet(props);
  else
    Log::Warning("BulletTimeManager: myBulletProperties is not set; the package's active bullet is used");
  IndicatorStatus = true;
}

// Only the manager holding the role gives it up. isBulletTime is static and would outlive the
// object, so it is cleared here in case the manager goes away in mid-flight.
void BulletTimeManager::OnDestroy() {
  if (instance.Get() == this) {
    instance = nullptr;
    Withdraw(this);
    isBulletTime = false;
  }
}

// The request is counted before the camera check, so requests also includes calls that fired
// nothing. No HUD or enemy state changes here; that waits for the started event.
void BulletTimeManager::StartBulletTime() {
  ++requests;
  Log::Info("BulletTimeManager: StartBulletTime");
  Transform* from = mainCamera;
  if (!from) {
    Log::Error("BulletTimeManager: mainCamera is not set; no bullet is fired");
    return;
  }
  BallisticsSystem::Get().FireBallisticBullet(myBulletProperties, from, myBulletTimeObject);
}

// Walks from the camera to its CameraControl, to playerObj, to the FPSPlayer on that object, and
// gives null as soon as a link is missing. The step text is used only in the warning, to say what
// was left undone.
FPSPlayer* BulletTimeManager::PlayerComponent(const char* step) const {
  Transform* cam = mainCamera;
  CameraControl* control = cam ? cam->gameObject()->GetComponent<CameraControl>() : nullptr;
  GameObject* playerObj = control ? control->playerObj.Get() : nullptr;
  FPSPlayer* player = playerObj ? playerObj->GetComponent<FPSPlayer>() : nullptr;
  if (!player)
    Log::Warning(std::string("BulletTimeManager: no FPSPlayer on the main camera's CameraControl.playerObj; ") + step +
                 " skipped");
  return player;
}

// Everything switched off here has its counterpart in OnBulletTimeEnd, so a new step added to one
// needs its reverse in the other.
void BulletTimeManager::OnBulletTimeStart(Transform* bullet, Transform* hitTarget, const std::vector<Vec3>& bulletPath,
                                          float totalDistance) {
  (void)bullet;
  (void)bulletPath;
  (void)totalDistance;
  Log::Info("START Hit Target Name: " + (hitTarget ? hitTarget->gameObject()->name() : std::string()));
  isBulletTime = true;
  Log::Info("-->Bullet Time STARTED<--");
  // Remembered so that OnBulletTimeEnd can put back the step in force now, whatever it is changed
  // to during the flight.
  fixedStepAtStart = Time::fixedDeltaTime();

  if (AS_ActionCamera* cam = AS_ActionCamera::Current)
    SetAllActive(cam->ObjectToDisable, false);
  else
    Log::Warning("BulletTimeManager: no action camera; ObjectToDisable is left alone");

  if (FPSPlayer* player = PlayerComponent("hiding the HUD")) {
    player->invulnerable = true;
    if (GameObject* canvas = player->canvasObj) canvas->SetActive(false);
  }

  ToggleOffscreenIndicator(false);
  ToggleEnemyHealthBar(false);

  // The enemy is reached through the body part that will be struck. A target without a
  // LocationDamage leaves tempNpc empty, and then no attack is disabled now or enabled later.
  LocationDamage* part = hitTarget ? hitTarget->gameObject()->GetComponent<LocationDamage>() : nullptr;
  tempNpc = part ? part->AIComponent.Get() : nullptr;
  AI* npc = tempNpc;
  Log::Info("tempNpc = " + (npc ? npc->gameObject()->name() : std::string()));
  if (npc)
    if (NPCAttack* attack = npc->NPCAttackComponent) attack->SetEnabled(false);
}

// A hit is logged whatever it strikes, but only an object carrying a LocationDamage itself takes
// damage and shows the effect; its parents are not searched.
void BulletTimeManager::OnAnyHit(const BulletHitPoint& point) {
  Transform* struck = point.hitTransform;
  Log::Info("Hit Position: " + VecText(point.endPoint) + " Hit Type: " + BulletHitTypeName(point.hitType) +
            " Hit Name: " + (struck ? struck->gameObject()->name() : std::string()));
  LocationDamage* part = struck ? struck->gameObject()->GetComponent<LocationDamage>() : nullptr;
  if (!part) return;

  // The shot is the player's: attacker is the current weapon, seen from its camera.
  WeaponBehavior* weapon = nullptr;
  if (AS_ActionCamera* cam = AS_ActionCamera::Current)
    if (FPSPlayer* player = cam->player) weapon = dynamic_cast<WeaponBehavior*>(player->WeaponBehaviorComponent.Get());
  Transform* attacker = weapon ? weapon->transform() : nullptr;
  // The origin of the shot is chosen in order: the weapon's own camera, then mainCamera, and with
  // neither a point one direction vector back from the impact.
  Transform* eye = weapon ? weapon->mainCamTransform.Get() : nullptr;
  if (!eye) eye = mainCamera;
  if (!weapon)
    Log::Warning("BulletTimeManager: the action camera's player has no weapon; the kill is applied from the main camera");
  const Vec3 attackerPos = eye ? eye->position() : point.endPoint - point.direction;
  part->ApplyDamage(999.0f, point.direction, attackerPos, attacker, true, false);

  if (HitEffectPool* pool = defaultHitPooler) {
    GameObject* fx = pool->Get();
    // A hit without a surface normal gives no direction to face, so the effect then looks back
    // along the bullet's path. A bullet travelling (0, 0, 1) gives an effect facing (0, 0, -1).
    const Vec3 n = point.normal == Vector3::zero ? -point.direction : point.normal;
    fx->transform()->SetPositionAndRotation(point.endPoint, Quaternion::LookRotation(n));
    // Activated only after it has been placed, so the effect does not appear at its previous
    // position first.
    fx->SetActive(true);
  }
}

// Also registered by name in Reflect, so it can run without a start before it; the checks on
// tempNpc and fixedStepAtStart allow for that.
void BulletTimeManager::OnBulletTimeEnd() {
  Log::Info("--//Bullet Time ENDED//--");
  isBulletTime = false;

  // Without a level controller only the indicator root, the outline and the count-down are left
  // out; everything below still runs.
  LevelsController* lc = LevelsController::instence;
  if (lc) {
    GameObject* ourPlayer = lc->ourPlayer;
    FPSPlayer* fp = ourPlayer ? ourPlayer->GetComponent<FPSPlayer>() : nullptr;
    if (ourPlayer && !fp) fp = ourPlayer->GetComponentInChildren<FPSPlayer>(true);
    // When no FPSPlayer is found the player counts as not scoped, so the indicators and outline
    // come back.
    if (!fp || !fp->zoomed) ReactivateIndicatorsAndOutline();
    ResumeCountDown();
  }

  if (AS_ActionCamera* cam = AS_ActionCamera::Current) SetAllActive(cam->ObjectToDisable, true);

  FPSPlayer* player = PlayerComponent("restoring the HUD");
  if (player) {
    player->invulnerable = false;
    if (GameObject* canvas = player->canvasObj) canvas->SetActive(true);
  }

  ToggleOffscreenIndicator(true);
  ToggleEnemyHealthBar(true);

  // Fully transparent black, so no pain tint stays on the screen once the HUD is back.
  if (player)
    if (GameObject* pain = player->painFadeObj)
      if (Image* image = pain->GetComponent<Image>()) image->color = Color(0, 0, 0, 0);

  if (AI* npc = tempNpc)
    if (NPCAttack* attack = npc->NPCAttackComponent) attack->SetEnabled(true);
  // Cleared so that a later end event cannot enable the attacks of an enemy from an earlier shot.
  tempNpc = nullptr;

  // Whatever the camera kit left behind, normal time and the normal step.
  if (AS_ActionCamera* cam = AS_ActionCamera::Current)
    if (cam->TimeOwner) cam->RestoreTime();
  // Comes after RestoreTime, so the final scale is 1 whatever value the camera had saved.
  Time::SetTimeScale(1.0f);
  // Zero means no bullet time has started yet; the physics step is then left as it is.
  if (fixedStepAtStart > 0.0f) Time::SetFixedDeltaTime(fixedStepAtStart);
}

void BulletTimeManager::ReactivateIndicatorsAndOutline() {
  if (OffScreenIndicator* root = indicatorRoot) root->gameObject()->SetActive(true);
  if (OutlineEffect* outline = outlineEffect) outline->SetEnabled(true);
}

// Does nothing outside a time trial, when no time remains, or once the level is won or lost, so a
// finished level does not start counting again.
void BulletTimeManager::ResumeCountDown() {
  LevelsController* lc = LevelsController::instence;
  if (!lc || !lc->currentLevel || lc->CurrentMode() != LevelMode::TimeTrial) return;
  if (lc->levelsTime <= 0 || LevelsController::isLevelComplete || LevelsController::isGameOver) return;
  // The tick that bullet time held back, then the chain again.
  lc->StarTest();
  // StarTest runs before the second is taken off. With 30 left it sees 30, levelsTime becomes 29,
  // and the next tick is then scheduled.
  lc->levelsTime -= 1;
  lc->InvokeLevelCountDownTime();
}

// IndicatorStatus records the wanted state even when no inventory was found and no canvas could be
// switched.
void BulletTimeManager::ToggleOffscreenIndicator(bool status) {
  FPSPlayer* player = PlayerComponent("the indicator canvases");
  PlayerWeapons* inventory = player ? dynamic_cast<PlayerWeapons*>(player->PlayerWeaponsComponent.Get()) : nullptr;
  if (inventory) {
    SetAllActive(inventory->IndicatorCanvas, status);
    if (WeaponEffects* effects = inventory->GetComponent<WeaponEffects>()) effects->isActive = status;
  }
  IndicatorStatus = status;
}

void BulletTimeManager::ToggleEnemyHealthBar(bool status) { SetAllActive(EnemyHealthBars, status); }

// fixedStepAtStart and the subscription ids are left out of the registered fields; they have
// meaning only while the component runs.
void BulletTimeManager::Reflect(TypeBuilder<BulletTimeManager>& t) {
  SNIPER_FIELDS(t, BulletTimeManager,
                myBulletProperties, defaultHitPooler, myBulletTimeObject, mainCamera, EnemyHealthBars,
                OffScreenIndicators, IndicatorStatus, indicatorRoot, outlineEffect, tempNpc, requests);
  t.StaticField("instance", &BulletTimeManager::instance)
      .StaticField("isBulletTime", &BulletTimeManager::isBulletTime)
      .Method("StartBulletTime", &BulletTimeManager::StartBulletTime)
      .Method("OnBulletTimeEnd", &BulletTimeManager::OnBulletTimeEnd)
      .Method("ToggleOffscreenIndicator", &BulletTimeManager::ToggleOffscreenIndicator)
      .Method("ToggleEnemyHealthBar", &BulletTimeManager::ToggleEnemyHealthBar);
}

SNIPER_COMPONENT(BulletTimeManager)

}  // namespace sniper
