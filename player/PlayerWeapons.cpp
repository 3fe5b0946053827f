/*
 * Keeps the player's weapon slots and the one weapon in hand. Awake picks the stored weapon, Start
 * links the player's components and makes the first selection, and the frame tick turns input into
 * switches, grenade throws and drops. Switches run through the SelectWeapon routine, which lowers
 * the old gun, waits, then activates the new one and points the other components at it. State
 * passes between frames in flags and times: switchTime holds off input during a switch, and
 * dropWeapon asks the next tick for another gun.
 */
#include "player/PlayerWeapons.h"

#include <algorithm>
#include <string>

#include "combat/WeaponBehavior.h"
#include "levels/FixedMagazines.h"
#include "levels/UIController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/Ironsights.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/fps/WeaponPickup.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "player/BulletTimeManager.h"
#include "player/InputControl.h"
#include "save/PrefsManager.h"

namespace sniper {

namespace {

// Throw strength of a dropped weapon, by the walker's forward input.
constexpr float kDropForceForward = 8;
constexpr float kDropForceStill = 4;
constexpr float kDropForceBack = 2;
constexpr float kDeadDropForceForward = 4;
constexpr float kDeadDropForce = 2;
constexpr float kDropSpin = 7;          // torque impulse about each axis
constexpr float kDropOffset = 0.25f;    // metres ahead of and below the eye
constexpr float kSwitchSoundDelay = 1;  // seconds after level load before switches make a sound
constexpr float kSwitchDrop = 0.2f;     // seconds the old weapon takes to go down
constexpr float kSwitchMoveVertical = -1.2f;
constexpr float kSwitchMove = -0.4f;
constexpr float kRiseOffset = 0.3f;     // a drawn weapon starts this far low and rises into view
constexpr float kEndOffhandSwitchBack = 0.5f;  // seconds taken off the switch after an off-hand throw
constexpr float kGrenadeShowTime = 1;   // seconds a selected grenade is shown before returning

void Trigger(Animator* a, const char* name) {
  if (a) a->SetTrigger(name);
}

}  // namespace

void PlayerWeapons::Reflect(TypeBuilder<PlayerWeapons>& t) {
  SNIPER_FIELDS(t, PlayerWeapons,
                playerObj, cameraObj, InputComponent, FPSWalkerComponent, FPSPlayerComponent,
                CurrentWeaponBehaviorComponent, IronsightsComponent, CameraControlComponent, WeaponObjAnimatorComponent,
                CurWeaponObjAnimatorComponent, CameraAnimatorComponent, firstWeapon, maxWeapons, backupWeapon,
                grenadeWeapon, totalWeapons, currentWeapon, currentGrenade, weaponOrder, weaponBehaviors, grenadeOrder,
                myTransform, mainCamTransform, waterMuzzleFlashColor, switchTime, sprintSwitchTime, switching,
                displayingGrenade, grenDisplayTime, sprintSwitching, proneMove, cameraToggleState, cameraToggleTime,
                dropWeapon, deadDropped, changesnd, audioPaused, aSources, aSource, sunLightObj, shadeColor,
                prevWepToGrenIndex, pullGrenadeState, grenadeThrownState, offhandThrowActive,
                GrenadeWeaponBehaviorComponent, shellParentTime, shellDzParentTime, shellBtParentTime,
                ZoomImageSniperMode, ZoomImageAssultMode, WeaponCamera, IndicatorCanvas, Bullet, bulletMatDefault);
  // The name "SelectWeapon" leads to StartSelectWeapon, which takes only a slot and passes false
  // for both throw flags.
  t.Method("SelectWeapon", &PlayerWeapons::StartSelectWeapon)
      .Method("DropWeapon", &PlayerWeapons::DropWeapon)
      .Method("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons)
      .Method("SwitchZoom", &PlayerWeapons::SwitchZoom)
      .Method("EnableDisableIndicatorCanvas", &PlayerWeapons::EnableDisableIndicatorCanvas)
      .Method("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo)
      .Coroutine("DisplayGrenadeSwitch", &PlayerWeapons::DisplayGrenadeSwitch);
}
SNIPER_COMPONENT(PlayerWeapons)

WeaponBehavior* PlayerWeapons::WeaponAt(int index) const {
  // An index out of range, an empty slot and an object without the component all give null, so
  // callers may pass stored or scanned indices unchecked but must test the result.
  if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
  GameObject* go = weaponOrder[index];
  return go ? go->GetComponent<WeaponBehavior>() : nullptr;
}

Animator* PlayerWeapons::AnimatorAt(int index) const {
  if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
  GameObject* go = weaponOrder[index];
  return go ? go->GetComponent<Animator>() : nullptr;
}

void PlayerWeapons::ReportMissing(const char* what) {
  // Once per reference: a rig without, say, a walker would otherwise log every frame.
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  // Remembered by its text, so two different problems need different wording to be logged
  // separately.
  reported_.emplace_back(what);
  Log::Error(Str("PlayerWeapons on '", name(), "': ", what));
}

// ---- creation ----

void PlayerWeapons::Awake() {
  instance = this;
  SetCurrent(this);

  firstWeapon = PrefsManager::GetSelectedWeaponIndex();
  WeaponBehavior* selected = WeaponAt(firstWeapon);
  if (!selected) {
    // Save data from another build (or an edited store) may name a slot this
    // rig lacks: start with the gun owned from the start rather than nothing.
    Log::Error(Str("PlayerWeapons on '", name(), "': stored SelectedWeaponIndex ", firstWeapon,
                   " names no weapon of weaponOrder (", weaponOrder.size(), " entries); starting with slot 0"));
    firstWeapon = 0;
    if (WeaponBehavior* slot0 = WeaponAt(0)) {
      CurrentWeaponBehaviorComponent = slot0;
      slot0->haveWeapon = true;
    }
  } else {
    CurrentWeaponBehaviorComponent = selected;
    selected->SetUpgrades();
    selected->haveWeapon = true;
  }
  Log::Info(Str("firstweapon index = ", firstWeapon));

  // Bullet is indexed like weaponOrder. All entries go off first so that only the chosen slot's
  // entry is left on; a slot beyond the list leaves them all off. firstWeapon cannot be negative
  // here, since WeaponAt accepted it or it was reset to 0.
  for (const Ref<GameObject>& b : Bullet)
    if (GameObject* go = b) go->SetActive(false);
  if (firstWeapon < static_cast<int>(Bullet.size()))
    if (GameObject* go = Bullet[firstWeapon]) go->SetActive(true);

  const std::string mode = PrefsManager::getModeType();
  const int level = PrefsManager::getCurrentLevel();
  Log::Info(Str(mode, level));
  if (mode == "SniperMode") ApplyFixedMagazine(CurrentWeaponBehaviorComponent);
}

// Gives a level listed in the table a fixed number of shots and no reserve. A level listed with 5
// shots gets 5 loaded, a clip of 5 and no spare ammo; a level not listed leaves the weapon as it
// is. The maxAmmo of 0 also makes PickUp cap any found ammo at 0.
void PlayerWeapons::ApplyFixedMagazine(WeaponBehavior* weapon) {
  if (!weapon) return;
  const int level = PrefsManager::getCurrentLevel();
  for (const auto& [fixedLevel, shots] : FixedMagazines::kSniper) {
    if (fixedLevel != level) continue;
    weapon->ammo = 0;
    weapon->bulletsLeft = shots;
    weapon->bulletsPerClip = shots;
    weapon->bulletsToReload = 0;
    weapon->maxAmmo = 0;
    return;
  }
}

// ---- set-up before the first frame tick ----

void PlayerWeapons::FindCollaborators() {
  // Each step needs the one before: main camera, its CameraControl, the player named there, then
  // the player's components. The first break in the chain ends the search, so code using these
  // references has to test them for null.
  myTransform = transform();
  Camera* cam = Camera::main();
  if (!cam) {
    ReportMissing("no main camera; the weapon holder cannot follow the view");
    return;
  }
  mainCamTransform = cam->transform();
  CameraControlComponent = cam->GetComponent<CameraControl>();
  if (!CameraControlComponent) {
    ReportMissing("the main camera has no CameraControl; the player is unknown");
    return;
  }
  playerObj = CameraControlComponent->playerObj;
  Transform* parent = CameraControlComponent->transform()->parent();
  cameraObj = parent ? parent->gameObject() : nullptr;
  if (!playerObj) {
    ReportMissing("CameraControl.playerObj is not set");
    return;
  }
  InputComponent = playerObj->GetComponent<InputControl>();
  FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
  FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
  IronsightsComponent = playerObj->GetComponent<Ironsights>();
  if (!InputComponent) ReportMissing("the player has no InputControl");
  if (!FPSWalkerComponent) ReportMissing("the player has no FPSRigidBodyWalker");
  if (!FPSPlayerComponent) ReportMissing("the player has no FPSPlayer");
  if (!IronsightsComponent) ReportMissing("the player has no Ironsights");
}

void PlayerWeapons::Start() {
  FindCollaborators();

  CurrentWeaponBehaviorComponent = WeaponAt(firstWeapon);
  // Filled from the holder's children, not from weaponOrder. GiveAllWeaponsAndAmmo goes by this
  // list, while selection and counting go by weaponOrder.
  weaponBehaviors.clear();
  for (WeaponBehavior* w : gameObject()->GetComponentsInChildren<WeaponBehavior>(true)) weaponBehaviors.emplace_back(w);
  // The order of the components matters: Update and DropWeapon take entry 1 as the looping weapon
  // sound. The source for switch sounds is added to the player object instead, so it does not
  // shift these indices.
  aSources.clear();
  for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) aSources.emplace_back(s);
  if (playerObj) {
    AudioSource* s = playerObj->AddComponent<AudioSource>();
    s->spatialBlend = 0;
    s->playOnAwake = false;
    aSource = s;
  }

  // Each weapon learns its slot here, before the grenade lookup below copies weaponNumber into
  // grenadeWeapon. In the other order grenadeWeapon could name the wrong slot.
  for (size_t i = 0; i < weaponOrder.size(); ++i)
    if (WeaponBehavior* w = WeaponAt(static_cast<int>(i))) w->weaponNumber = static_cast<int>(i);

  currentGrenade = 0;
  GrenadeWeaponBehaviorComponent = nullptr;
  if (!grenadeOrder.empty() && grenadeOrder[0]) {
    GrenadeWeaponBehaviorComponent = grenadeOrder[0]->GetComponent<WeaponBehavior>();
    if (GrenadeWeaponBehaviorComponent) grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
  }

  WeaponBehavior* first = WeaponAt(firstWeapon);
  StartSelect(first && first->haveWeapon ? firstWeapon : 0, false, false);

  // The backup weapon is exempted before the count below, so that a player left with only the
  // backup counts as having no guns.
  if (WeaponBehavior* backup = WeaponAt(backupWeapon)) {
    backup->droppable = false;
    backup->addsToTotalWeaps = false;
  }
  UpdateTotalWeapons();

  // Guns lying in the world come to this inventory.
  Ref<PlayerWeapons> self = this;
  // The handler holds a Ref and resolves it at each call; when it no longer resolves, the pickup
  // is reported as not taken.
  WeaponPickup::SetPickUpHandler([self](WeaponPickup& pickup, GameObject& player) {
    PlayerWeapons* inventory = self.Get();
    return inventory && inventory->PickUp(pickup, player);
  });

  // A light set in the scene data is kept; otherwise the first directional light found is used.
  if (!sunLightObj) {
    for (Light* l : GameObject::FindObjectsOfType<Light>()) {
      if (l->type == LightType::Directional) {
        sunLightObj = l->transform();
        break;
      }
    }
  }
}

void PlayerWeapons::UpdateTotalWeapons() {
  // Counts owned slots from 1 up, so slot 0 is left out. With slots 1, 2 and 3 owned and 3 the
  // backup, the total is 2. DropWeapon and the next-weapon rule in HandleInput rely on 0 meaning
  // that only slot 0 or the backup can follow.
  totalWeapons = 0;
  for (int i = 1; i < static_cast<int>(weaponOrder.size()); ++i) {
    WeaponBehavior* w = WeaponAt(i);
    if (w && w->haveWeapon && w->addsToTotalWeaps) ++totalWeapons;
  }
}

// ---- switching ----

void PlayerWeapons::StartSelect(int index, bool isOffhandThrow, bool endOffhandThrow) {
  StartCoroutine("SelectWeapon", SelectWeapon(index, isOffhandThrow, endOffhandThrow));
}

void PlayerWeapons::StartSelectWeapon(int index) { StartSelect(index, false, false); }

// Works in two halves around a wait: first the outgoing weapon is silenced and lowered, then the
// slots are gone through and the chosen one is brought up. isOffhandThrow admits weapons that
// normal cycling leaves out; endOffhandThrow marks the incoming weapon and shortens the time input
// stays blocked.
Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
  Camera* cam = Camera::main();
  CameraAnimatorComponent = cam ? cam->GetComponent<Animator>() : nullptr;
  // currentWeapon still names the outgoing slot here; it changes only after the wait.
  WeaponObjAnimatorComponent = AnimatorAt(currentWeapon);
  // Answers a pending drop request. Left set, it would make HandleInput choose another gun again
  // and again.
  dropWeapon = false;

  WeaponBehavior* target = WeaponAt(index);
  if (!target) {
    Log::Error(Str("PlayerWeapons on '", name(), "': SelectWeapon(", index, "): weaponOrder has no weapon there"));
    co_return;
  }
  // Slot 0 may be selected even when it is not owned, which gives a player without guns something
  // to fall back on. A weapon outside the cycle gets in only for an off-hand throw.
  if ((!target->haveWeapon && index != 0) || (!target->cycleSelect && !isOffhandThrow)) co_return;
  if (FPSWalkerComponent && FPSWalkerComponent->hideWeapon) co_return;
  if (pullGrenadeState) co_return;

  // Taking up a weapon gives up empty hands. Slot 0 of a rig is the gun owned
  // from the start, though, and stays owned: the player can switch back to it.
  if (index != 0)
    if (WeaponBehavior* slot0 = WeaponAt(0); slot0 && slot0->unarmed) slot0->haveWeapon = false;
  if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;

  WeaponBehavior* old = CurrentWeaponBehaviorComponent;
  // The lights go out now and not with the weapon object, which stays active until after the wait.
  if (old && old->useLight) {
    if (MeshRenderer* cone = old->lightConeMesh) cone->SetEnabled(false);
    if (Light* spot = old->spot) spot->SetEnabled(false);
    if (Light* point = old->point) point->SetEnabled(false);
  }
  const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
  // Concerns weapons that load only part of a clip at a time, say 1 round of 8: an interrupted
  // reload returns the animation to neutral and starts the count again from 0.
  if (old && old->bulletsToReload != old->bulletsPerClip && reloading) {
    Trigger(old->WeaponAnimatorComponent, "Neutral");
    old->bulletsReloaded = 0;
  }
  if (IronsightsComponent) IronsightsComponent->reloading = false;
  // Stops the old weapon's reload routine so that it cannot finish after the weapon was put away.
  if (old) old->StopCoroutine("Reload");
  // Update keeps `switching` true for kSwitchDuration from this moment, and HandleInput takes no
  // input while it is.
  switchTime = Time::time();

  if (Time::timeSinceLevelLoad() > kSwitchSoundDelay) {
    // An off-hand throw or a grenade display makes no switch sound, but the camera animation below
    // still plays for it.
    if (!offhandThrowActive && !displayingGrenade && aSource && changesnd) {
      aSource->clip = changesnd;
      aSource->volume = 1;
      aSource->Play();
    }
    if (Animator* camAnim = CameraAnimatorComponent) {
      camAnim->speed = 1;
      camAnim->SetTrigger("CamSwitch");
    }
  }

  // Running or prone uses the sprint animation in place of the switch one. The same question is
  // asked again after the wait, because the player may have stopped or stood up by then.
  const bool sprintPose = (FPSWalkerComponent && FPSWalkerComponent->canRun) || proneMove;
  GameObject* oldObj = currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size())
                           ? weaponOrder[currentWeapon].Get()
                           : nullptr;
  if (oldObj && oldObj->activeInHierarchy()) {
    if (sprintPose) {
      Trigger(WeaponObjAnimatorComponent, "SprintBack");
      if (old) old->sprintAnimState = true;
    } else {
      Trigger(WeaponObjAnimatorComponent, "Switch");
    }
  }

  // Shortly after level load there is neither lowering nor waiting, so the opening weapon is
  // simply there; the matching test further down then chooses "IdleForward" over the rising
  // animation.
  if (Time::timeSinceLevelLoad() > kInputDelay) {
    if (IronsightsComponent)
      IronsightsComponent->switchMove =
          old && old->verticalWeapon && !isOffhandThrow ? kSwitchMoveVertical : kSwitchMove;
    co_await WaitForSeconds(kSwitchDrop);
  }

  // The world may have moved on during the wait: everything is looked up again.
  target = WeaponAt(index);
  if (!target) co_return;
  // Puts away every slot but the chosen one, not just the old weapon, so a single weapon is left
  // active even when two selections overlap.
  for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
    GameObject* obj = weaponOrder[i];
    if (!obj) continue;
    CurWeaponObjAnimatorComponent = AnimatorAt(i);
    Animator* anim = CurWeaponObjAnimatorComponent;
    if (i != index) {
      if (myTransform) obj->transform()->SetPosition(myTransform->position());
      if (anim && anim->gameObject()->activeInHierarchy()) {
        anim->SetTrigger("SprintBack");
        if (WeaponBehavior* cur = CurrentWeaponBehaviorComponent) cur->sprintAnimState = true;
      }
      if (WeaponBehavior* w = obj->GetComponent<WeaponBehavior>()) w->sprintState = true;
      obj->SetActive(false);
      continue;
    }
    // The sights, the player and the camera each hold their own reference to the gun. All are
    // changed before InitializeWeapon runs, so that they already agree on the weapon by then.
    if (IronsightsComponent) {
      IronsightsComponent->gun = obj->transform();
      IronsightsComponent->gunObj = obj;
      IronsightsComponent->WeaponBehaviorComponent = static_cast<Behaviour*>(target);
    }
    if (FPSPlayerComponent) FPSPlayerComponent->WeaponBehaviorComponent = static_cast<Behaviour*>(target);
    if (CameraControlComponent) CameraControlComponent->gun = obj->transform();
    CurrentWeaponBehaviorComponent = target;
    obj->SetActive(true);
    if (endOffhandThrow) {
      target->isOffhandThrow = true;
      // Backdating the start ends the input block early: at time 10 the switch counts as begun at
      // 9.5, so `switching` ends half a second sooner.
      switchTime = Time::time() - kEndOffhandSwitchBack;
    }
    target->InitializeWeapon();
    currentWeapon = index;
    const Vec3 p = obj->transform()->localPosition();
    // A direct child of an upright holder was left at local height 0 when it was put away, so it
    // starts at 2 * 0 - 0.3 = -0.3. A height of -0.1 would give -0.5.
    obj->transform()->SetLocalPosition(Vec3(p.x, 2 * p.y - kRiseOffset, p.z));
    if (Time::timeSinceLevelLoad() > kInputDelay) {
      if (IronsightsComponent) IronsightsComponent->switchMove = 0;
      if ((FPSWalkerComponent && FPSWalkerComponent->canRun) || proneMove) {
        Trigger(anim, "SprintBack");
        target->sprintAnimState = true;
      } else {
        Trigger(anim, "SwitchReverse");
      }
    } else {
      Trigger(anim, "IdleForward");
    }
  }
}

// Runs beside the grenade's own selection, which HandleInput starts just before it. The second
// therefore includes the 0.2 s in which the old gun goes down. Afterwards the gun saved in
// prevWepToGrenIndex comes back as at the end of a throw.
Routine PlayerWeapons::DisplayGrenadeSwitch() {
  co_await WaitForSeconds(kGrenadeShowTime);
  StartSelect(prevWepToGrenIndex, false, true);
}

// ---- frame tick ----

void PlayerWeapons::Update() {
  const float now = Time::time();
  WeaponBehavior* cur = CurrentWeaponBehaviorComponent;

  // A one-time request: the weapon's animation, the gun's target angles and the camera's animated
  // angles go back to rest once, and the flag is cleared below.
  if (cameraToggleState) {
    CurWeaponObjAnimatorComponent = AnimatorAt(currentWeapon);
    Trigger(CurWeaponObjAnimatorComponent, "IdleForward");
    if (cur) cur->gunAnglesTarget = Vector3::zero;
    if (CameraControlComponent) CameraControlComponent->CameraAnglesAnim = Vector3::zero;
    if (cur) {
      if (cur->bulletsToReload <= 1 && cur->weaponNumber != 0) Trigger(cur->WeaponAnimatorComponent, "Neutral");
      if (Animator* camAnim = cur->CameraAnimatorComponent) {
        camAnim->speed = 1;
        camAnim->SetTrigger("CamIdle");
      }
    }
    cameraToggleState = false;
  }

  if (grenadeThrownState) {
    StartSelect(prevWepToGrenIndex, false, true);
    pullGrenadeState = false;
    grenadeThrownState = false;
    offhandThrowActive = false;
  }

  // Runs before the timers are refreshed, so it sees the switching, displayingGrenade and
  // sprintSwitching values of the previous frame. Moved below them, it would accept input one
  // frame earlier after a switch.
  HandleInput(now);

  switching = now < switchTime + kSwitchDuration;
  if (now > grenDisplayTime + kGrenadeDisplayTime) displayingGrenade = false;
  sprintSwitching = now < sprintSwitchTime + kSprintSwitchDuration;

  // Looping weapon audio (an automatic's fire loop) must not run on through a pause.
  if (aSources.size() > 1) {
    if (AudioSource* loopSource = aSources[1]) {
      // audioPaused records that the pause was made here, so only a source paused by this code is
      // resumed, and it is paused just once per stop of the clock.
      if (Time::timeScale() > 0 && audioPaused) {
        loopSource->UnPause();
        audioPaused = false;
      } else if (Time::timeScale() == 0 && loopSource->isPlaying() && !audioPaused) {
        loopSource->Pause();
        audioPaused = true;
      }
    }
  }
}

void PlayerWeapons::HandleInput(float now) {
  InputControl* input = InputComponent;
  FPSRigidBodyWalker* walker = FPSWalkerComponent;
  FPSPlayer* player = FPSPlayerComponent;
  WeaponBehavior* cur = CurrentWeaponBehaviorComponent;
  // The steps run in a fixed order: grenade selection, off-hand throw, drop, drop at death,
  // cycling, direct choice. The tests that follow skip all of them for the frame, so even the drop
  // at death waits until they let it through.
  if (!input || !walker || !player) return;

  if (Time::timeSinceLevelLoad() <= kInputDelay || Time::timeScale() <= 0) return;
  if (!walker->grounded && walker->sprintActive) return;
  if (switching || input->toggleCameraHold || walker->holdingObject) return;
  // A firing weapon blocks input only while the player lives; below 1 hit point the drop at death
  // must not wait for the shooting to end.
  if (cur && cur->shooting && player->hitPoints >= 1) return;

  const bool rotating = CameraControlComponent && CameraControlComponent->rotating;

  if (input->selectGrenPress && !displayingGrenade && !grenadeOrder.empty()) {
    // Gives the grenade's weapon if it is owned and has ammo, otherwise null. The entry must be a
    // valid index of grenadeOrder.
    auto usable = [&](int entry) {
      GameObject* go = grenadeOrder[entry];
      WeaponBehavior* g = go ? go->GetComponent<WeaponBehavior>() : nullptr;
      return g && g->haveWeapon && g->ammo > 0 ? g : nullptr;
    };
    const int last = static_cast<int>(grenadeOrder.size()) - 1;
    // Moves by one entry per press and from the last back to the first. If the entry it would move
    // to has no ammo, the present one stays selected and is shown again, provided it still has
    // some.
    if (currentGrenade < last) {
      if (usable(currentGrenade + 1)) ++currentGrenade;
    } else if (usable(0)) {
      currentGrenade = 0;
    }
    currentGrenade = std::clamp(currentGrenade, 0, last);
    if (WeaponBehavior* g = usable(currentGrenade)) {
      // Keep the off-hand throw on the grenade the player now sees.
      GrenadeWeaponBehaviorComponent = g;
      grenadeWeapon = g->weaponNumber;
      // Saved before the selection replaces currentWeapon; DisplayGrenadeSwitch needs it to return
      // to the gun.
      prevWepToGrenIndex = currentWeapon;
      displayingGrenade = true;
      grenDisplayTime = now;
      StartSelect(grenadeWeapon, true, false);
      StartCoroutine("DisplayGrenadeSwitch", DisplayGrenadeSwitch());
    }
  }

  WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent;
  // Holding the button starts one throw, not one per frame: pullGrenadeState stays set until
  // Update sees grenadeThrownState and clears both. A grenade already in hand is left to its own
  // weapon.
  if (currentWeapon != grenadeWeapon && grenade && grenade->ammo > 0 && !displayingGrenade && input->grenadeHold &&
      !pullGrenadeState && !rotating) {
    if (cur) cur->CancelWeaponPull(false);
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    StartSelect(grenadeWeapon, true, false);
    pullGrenadeState = true;
    grenadeThrownState = false;
  }

  // The grenade actions above are open during a sprint switch; dropping, cycling and direct choice
  // are not.
  if (sprintSwitching) return;

  // Read again here and after the drop, because the steps above may have changed the weapon in
  // hand.
  cur = CurrentWeaponBehaviorComponent;
  if ((input->dropPress || input->xboxDpadDownPress) && currentWeapon != 0 && !pullGrenadeState &&
      !walker->sprintActive && cur && cur->droppable && !cur->dropWillDupe) {
    DropWeapon(currentWeapon);
  }

  cur = CurrentWeaponBehaviorComponent;
  // deadDropped limits this to a single drop. It has to be set before the call, since DropWeapon
  // reads it to choose the throw strength and to go to slot 0 whatever guns are left.
  if (player->hitPoints < 1 && !deadDropped) {
    if (cur) {
      cur->droppable = true;
      if (Transform* flash = cur->muzzleFlash)
        if (Renderer* r = flash->gameObject()->GetComponent<Renderer>()) r->SetEnabled(false);
    }
    deadDropped = true;
    DropWeapon(currentWeapon);
  }

  if (Time::timeScale() > 0) {
    const bool previous = (input->mouseWheel < 0 && !rotating) || input->selectPrevPress || input->xboxDpadLeftPress;
    // A pending drop acts like a press of "next" until SelectWeapon clears it. With no counted gun
    // left it does nothing, and DropWeapon chooses the replacement itself. If both directions are
    // asked for, previous wins.
    const bool next = (input->mouseWheel > 0 && !rotating) || input->selectNextPress || input->xboxDpadRightPress ||
                      (dropWeapon && totalWeapons > 0);
    int chosen = -1;
    if (previous) chosen = ScanPrevious();
    else if (next) chosen = ScanNext();
    if (chosen >= 0) StartSelect(chosen, false, false);
  }

  // The index is the slot number. Entry 0 is only a filler, as slot 0 is reached through
  // holsterPress. The lowest pressed number wins, and a rig with 4 slots answers to 1 to 3 only.
  const bool selectPress[10] = {false,
                                input->selectWeap1Press,
                                input->selectWeap2Press,
                                input->selectWeap3Press,
                                input->selectWeap4Press,
                                input->selectWeap5Press,
                                input->selectWeap6Press,
                                input->selectWeap7Press,
                                input->selectWeap8Press,
                                input->selectWeap9Press};
  int direct = -1;
  if (input->holsterPress) {
    direct = 0;
  } else {
    for (int n = 1; n <= 9 && direct < 0; ++n)
      if (selectPress[n] && static_cast<int>(weaponOrder.size()) > n) direct = n;
  }
  if (direct >= 0 && direct != currentWeapon) StartSelect(direct, false, false);
}

bool PlayerWeapons::IsCycleCandidate(int index, bool excludeBackup) const {
  if (index == currentWeapon) return false;
  // The backup is passed over only when replacing a dropped gun; ordinary cycling may stop at it.
  if (excludeBackup && index == backupWeapon) return false;
  WeaponBehavior* w = WeaponAt(index);
  return w && w->haveWeapon && w->cycleSelect;
}

int PlayerWeapons::ScanPrevious() const {
  const int last = static_cast<int>(weaponOrder.size()) - 1;
  // Goes down from the current slot, then starts again from the top. With 5 slots, slot 1 in hand
  // and only 1 and 3 owned, the first pass tries 0, the second tries 4 and returns 3. If nothing
  // else qualifies, both passes end and the result is -1.
  if (currentWeapon > 0)
    for (int i = currentWeapon - 1; i >= 0; --i)
      if (IsCycleCandidate(i, false)) return i;
  for (int i = last; i >= 0; --i)
    if (IsCycleCandidate(i, false)) return i;
  return -1;
}

int PlayerWeapons::ScanNext() const {
  const int last = static_cast<int>(weaponOrder.size()) - 1;
  for (int i = currentWeapon + 1; i <= last; ++i)
    if (IsCycleCandidate(i, dropWeapon)) return i;
  // The wrap can stop short of the last slot: the first pass has already tried it, or it is the
  // one in hand. With 4 slots, slot 3 in hand and only 1 and 3 owned, this pass tries 0 and
  // returns 1.
  for (int i = 0; i < last; ++i)
    if (IsCycleCandidate(i, dropWeapon)) return i;
  return -1;
}

// ---- late tick ----

void PlayerWeapons::LateUpdate() {
  // Copies the camera's position but not its rotation; without a main camera the holder stays
  // where it is.
  if (Transform* cam = mainCamTransform) transform()->SetPosition(cam->position());
  // The held gun is drawn only in play: never inside the scope's overlay (the
  // end of bullet time brings the weapon camera back with everything it hid)
  // and not under a dialog. During bullet time the action camera owns it.
  if (GameObject* weaponCam = WeaponCamera; weaponCam && !BulletTimeManager::isBulletTime) {
    const bool show = !scopeShown_ && !UIController::AnyDialogOpen();
    if (weaponCam->activeSelf() != show) weaponCam->SetActive(show);
  }
}

// ---- dropping ----

void PlayerWeapons::DropWeapon(int weapon) {
  WeaponBehavior* w = WeaponAt(weapon);
  // An empty or unowned slot drops nothing, so a repeated call cannot throw a second copy of the
  // same gun.
  if (!w || !w->haveWeapon) return;
  // Cleared before UpdateTotalWeapons, whose new count must already leave this gun out: it decides
  // below whether another gun can follow.
  w->haveWeapon = false;
  if (aSources.size() > 1)
    if (AudioSource* loopSource = aSources[1]) loopSource->Stop();

  const float inputY = FPSWalkerComponent ? FPSWalkerComponent->inputY : 0.0f;
  float force;
  if (deadDropped) force = inputY > 0 ? kDeadDropForceForward : kDeadDropForce;
  else force = inputY > 0 ? kDropForceForward : (inputY < 0 ? kDropForceBack : kDropForceStill);

  // Asks HandleInput for a replacement. Slot 0 never asks, and the backup weapon does so only at
  // death.
  if (currentWeapon != 0 && (deadDropped || currentWeapon != backupWeapon)) dropWeapon = true;
  UpdateTotalWeapons();

  if (GameObject* dropTemplate = w->weaponDropObj) {
    GameObject* player = playerObj;
    Transform* cam = mainCamTransform;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    // In third person the camera stands apart from the player, so the copy starts at the player
    // instead.
    Vec3 from = thirdPerson && player ? player->transform()->position()
                                      : (cam ? cam->position() : transform()->position());
    const Vec3 forward = player ? player->transform()->forward() : transform()->forward();
    const Quat rotation = cam ? cam->rotation() : transform()->rotation();
    // For an eye at (0, 1.7, 0) looking along +z the copy appears at (0, 1.45, 0.25).
    GameObject* copy = Instantiate(dropTemplate, from + kDropOffset * forward - kDropOffset * Vector3::up, rotation);
    // Pick-up templates usually wait inactive in the scene; the thrown copy is the live one.
    if (copy && !copy->activeSelf()) copy->SetActive(true);
    if (Rigidbody* body = copy ? copy->GetComponent<Rigidbody>() : nullptr) {
      // An impulse is divided by the mass, so a force of 8 gives a 2 kg gun 4 m/s. The two spins
      // choose their signs separately, which makes four ways of tumbling.
      body->AddForce(forward * force, ForceMode::Impulse);
      body->AddRelativeTorque(Vector3::up * (Random::value() > 0.5f ? kDropSpin : -kDropSpin), ForceMode::Impulse);
      body->AddRelativeTorque(Vector3::right * (Random::value() > 0.5f ? kDropSpin : -kDropSpin), ForceMode::Impulse);
    }
  }

  if (deadDropped) {
    StartSelect(0, false, false);
    return;
  }
  if (totalWeapons > 0) return;  // the next-weapon rule of the frame tick picks one
  if (currentWeapon == 0 || currentWeapon == backupWeapon) return;
  // Reached when a living player gave up the last counted gun. With the backup in slot 1 still
  // owned and 50 hit points, slot 1 comes up; without a usable backup it is slot 0.
  WeaponBehavior* backup = WeaponAt(backupWeapon);
  const bool backupUsable =
      backup && backup->haveWeapon && FPSPlayerComponent && FPSPlayerComponent->hitPoints > 1;
  StartSelect(backupUsable ? backupWeapon : 0, false, false);
}

// ---- zoom overlay and HUD ----

void PlayerWeapons::SwitchZoom(bool status) {
  const std::string mode = PrefsManager::getModeType();
  // The strings must match the stored mode exactly, spelling included. In another mode there is no
  // overlay, but the indicators and the weapon camera still follow the scope.
  GameObject* overlay = mode == "SniperMode"   ? ZoomImageSniperMode.Get()
                        : mode == "AssultMode" ? ZoomImageAssultMode.Get()
                                               : nullptr;
  if (overlay) overlay->SetActive(status);
  // LateUpdate reads this flag; without it the weapon camera switched off below would come
  // straight back on.
  scopeShown_ = status;
  EnableDisableIndicatorCanvas(!status);
  if (GameObject* weaponCam = WeaponCamera) weaponCam->SetActive(!status);
}

void PlayerWeapons::EnableDisableIndicatorCanvas(bool boolian) {
  BulletTimeManager* bulletTime = BulletTimeManager::instance;
  // With no bullet time manager, or with its IndicatorStatus off, the call changes nothing and the
  // indicators stay as they are.
  if (!bulletTime || !bulletTime->IndicatorStatus) return;
  for (const Ref<GameObject>& c : IndicatorCanvas)
    if (GameObject* go = c) go->SetActive(boolian);
  if (WeaponEffects* effects = GetComponent<WeaponEffects>()) effects->isActive = boolian;
}

bool PlayerWeapons::PickUp(WeaponPickup& pickup, GameObject& player) {
  // A false result means the pickup was not taken: another object touched it, its number names no
  // weapon, or the slot stands for empty hands.
  if (&player != playerObj.Get()) return false;
  WeaponBehavior* gun = WeaponAt(pickup.weaponNumber);
  if (!gun || gun->unarmed) return false;
  const bool wasOwned = gun->haveWeapon;
  gun->haveWeapon = true;
  // With 20 rounds, a maximum of 30 and 15 found, the reserve becomes 30 and the rest is lost. A
  // negative amount counts as 0, so a pickup never lowers the ammo by itself.
  gun->ammo = std::min(gun->maxAmmo, gun->ammo + std::max(0, pickup.ammo));
  UpdateTotalWeapons();
  Log::Info(Str("PlayerWeapons: picked up '", pickup.gameObject()->name(), "' for weapon ", pickup.weaponNumber));
  // A gun new to the player is taken in hand.
  if (!wasOwned && pickup.weaponNumber != currentWeapon) StartSelect(pickup.weaponNumber, false, false);
  return true;
}

void PlayerWeapons::OnDestroy() {
  // Only the inventory still registered as the instance removes the handler. If a newer one has
  // taken over, clearing it here would cut that one off from pickups.
  if (instance.Get() == this) WeaponPickup::SetPickUpHandler(nullptr);
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
  // Covers the weapons Start found under the holder. Each gets its own maximum, so a weapon with a
  // fixed magazine, whose maxAmmo is 0, gains no reserve.
  for (const Ref<WeaponBehavior>& ref : weaponBehaviors) {
    if (WeaponBehavior* w = ref) {
      w->haveWeapon = true;
      w->ammo = w->maxAmmo;
    }
  }
}

}  // namespace sniper
