#pragma once
// The player's weapon inventory. Sits on the weapon holder under the main
// camera and owns the ordered weapon list of its rig (index 0 is the gun
// owned from the start, so the default save plays armed). At creation it equips the gun chosen in the shop and
// applies its stored upgrades; every frame tick it switches weapons on input
// with a timed switch, drops weapons, runs the grenade selection and the
// off-hand throw, and keeps the `switching` and `sprintSwitching` timers the
// weapon checks before it fires or reloads. It also shows the scope overlay
// of the current mode while zoomed.
//
// The sniper rig and the assault rig each carry one; only the active rig's
// inventory is created, and `instance` points to the one created last.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/fps/WeaponHolder.h"

namespace sniper {

class Animator;
class AudioClip;
class AudioSource;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class Material;
class WeaponBehavior;
class WeaponPickup;

class PlayerWeapons : public WeaponHolder {
 public:
  // ---- collaborators (found before the first frame tick) ----
  Ref<GameObject> playerObj;   // the player, from the main camera's CameraControl
  Ref<GameObject> cameraObj;   // the parent of the camera-control object
  Ref<InputControl> InputComponent;
  Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;  // the equipped weapon
  Ref<Ironsights> IronsightsComponent;
  Ref<CameraControl> CameraControlComponent;  // on the main camera
  Ref<Animator> WeaponObjAnimatorComponent;      // working references during a switch
  Ref<Animator> CurWeaponObjAnimatorComponent;
  Ref<Animator> CameraAnimatorComponent;

  // ---- inventory ----
  int firstWeapon = 0;    // index equipped at start, from the stored "SelectedWeaponIndex"
  int maxWeapons = 10;    // capacity for the framework's weapon pick-ups
  int backupWeapon = 1;   // fallback weapon: never droppable, not counted in totalWeapons
  int grenadeWeapon = 0;  // weaponOrder index of the selected grenade
  int totalWeapons = 0;   // owned weapons in weaponOrder[1..] that count
  int currentWeapon = 0;  // index of the equipped weapon
  int currentGrenade = 0; // index into grenadeOrder
  std::vector<Ref<GameObject>> weaponOrder;           // index 0: the gun owned from the start
  std::vector<Ref<WeaponBehavior>> weaponBehaviors;   // every weapon under this object, inactive included
  std::vector<Ref<GameObject>> grenadeOrder;          // grenade weapons in cycling order
  Ref<Transform> myTransform;
  Ref<Transform> mainCamTransform;
  Color waterMuzzleFlashColor;    // muzzle-flash tint under water (read by the weapon)

  // ---- switch timers and states ----
  float switchTime = 0;           // game time the last switch began
  float sprintSwitchTime = 0;     // time of the last sprint-state switch (written by the weapon)
  bool switching = false;         // true for kSwitchDuration seconds after switchTime
  bool displayingGrenade = false; // a grenade is shown after a grenade selection
  float grenDisplayTime = 0;      // game time the grenade display began
  bool sprintSwitching = false;   // true for kSprintSwitchDuration seconds after sprintSwitchTime
  bool proneMove = false;         // not read or written here
  bool cameraToggleState = false; // a view toggle was asked (written by other components)
  float cameraToggleTime = 0;
  bool dropWeapon = false;        // a weapon was just dropped: the next one must be chosen
  bool deadDropped = false;       // the weapon was dropped on death

  // ---- audio ----
  std::shared_ptr<AudioClip> changesnd;      // weapon-change sound
  bool audioPaused = false;                  // the looping weapon audio was paused for time scale 0
  std::vector<Ref<AudioSource>> aSources;    // sources on this object; entry 1 loops the weapon's sound
  Ref<AudioSource> aSource;                  // added to playerObj at start; plays changesnd

  // ---- shading, grenades, shells ----
  Ref<Transform> sunLightObj;     // the scene's sun, for weapon shading
  Color shadeColor;               // weapon tint in shadow (read by the weapon)
  int prevWepToGrenIndex = 0;     // weapon to return to after a grenade
  bool pullGrenadeState = false;  // off-hand grenade being drawn
  bool grenadeThrownState = false;  // set by the weapon when the off-hand grenade left the hand
  bool offhandThrowActive = false;
  Ref<WeaponBehavior> GrenadeWeaponBehaviorComponent;  // the selected grenade
  float shellParentTime = 0.5f;   // seconds; shell-ejection parenting times read by the weapon
  float shellDzParentTime = 0.1f;
  float shellBtParentTime = 0.2f;

  // ---- scope overlay and HUD ----
  Ref<GameObject> ZoomImageSniperMode;   // scope overlay of sniper mode
  Ref<GameObject> ZoomImageAssultMode;   // scope overlay of assault mode
  Ref<GameObject> WeaponCamera;          // draws the held weapon; off while scoped
  std::vector<Ref<GameObject>> IndicatorCanvas;  // HUD canvases hidden while scoped
  std::vector<Ref<GameObject>> Bullet;   // per-weapon bullet objects, indexed like weaponOrder
  std::vector<std::shared_ptr<Material>> bulletMatDefault;  // default bullet materials

  static inline Ref<PlayerWeapons> instance;  // the inventory created last

  // A switch blocks firing and further input switches this long.
  static constexpr float kSwitchDuration = 0.87f;        // seconds
  static constexpr float kSprintSwitchDuration = 0.44f;  // seconds
  static constexpr float kGrenadeDisplayTime = 2.0f;     // seconds a selected grenade counts as shown
  static constexpr float kInputDelay = 2.0f;             // seconds after level load before input switches

  static void Reflect(TypeBuilder<PlayerWeapons>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The timed switch to weaponOrder[index]; start it with StartCoroutine.
  Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
  // Starts SelectWeapon(index, false, false) under the name "SelectWeapon".
  void StartSelectWeapon(int index);
  // Waits 1 s, then returns from a displayed grenade to the previous weapon.
  Routine DisplayGrenadeSwitch();
  void DropWeapon(int weapon);
  void UpdateTotalWeapons();
  // The player component calls this when a scoped weapon zooms in or out.
  void SwitchZoom(bool status);
  void EnableDisableIndicatorCanvas(bool boolian);
  void GiveAllWeaponsAndAmmo();
  // A gun lying in the world was walked into: a gun of this rig's list (by
  // its number) becomes owned and its rounds go to the reserve, up to the
  // gun's maximum. False for a number the rig lacks or another player.
  bool PickUp(WeaponPickup& pickup, GameObject& player);
  void OnDestroy() override;

  // The weapon component of weaponOrder[index]; null outside the list or
  // when the entry is empty or carries none.
  WeaponBehavior* WeaponAt(int index) const;

  // What the weapons read and write of their holder.
  bool Switching() const override { return switching; }
  bool DisplayingGrenade() const override { return displayingGrenade; }
  int GrenadeWeapon() const override { return grenadeWeapon; }
  bool OffhandThrowActive() const override { return offhandThrowActive; }
  void SetOffhandThrowActive(bool active) override { offhandThrowActive = active; }
  bool PullGrenadeState() const override { return pullGrenadeState; }
  void SetPullGrenadeState(bool pulling) override { pullGrenadeState = pulling; }
  void SetGrenadeThrownState(bool thrown) override { grenadeThrownState = thrown; }
  void SetSprintSwitchTime(float time) override { sprintSwitchTime = time; }
  Color ShadeColor() const override { return shadeColor; }
  Transform* SunLight() const override { return sunLightObj; }
  Color WaterMuzzleFlashColor() const override { return waterMuzzleFlashColor; }
  float ShellParentTime(bool deadzoneAiming, bool slowMotion) const override {
    return deadzoneAiming ? shellDzParentTime : (slowMotion ? shellBtParentTime : shellParentTime);
  }
  const std::vector<std::shared_ptr<Material>>& BulletMaterials() const override { return bulletMatDefault; }

 private:
  void FindCollaborators();
  void ApplyFixedMagazine(WeaponBehavior* weapon);
  void HandleInput(float now);
  void CycleWeapons();
  int ScanPrevious() const;
  int ScanNext() const;
  bool IsCycleCandidate(int index, bool excludeBackup) const;
  void StartSelect(int index, bool isOffhandThrow, bool endOffhandThrow);
  Animator* AnimatorAt(int index) const;
  void ReportMissing(const char* what);

  std::vector<std::string> reported_;  // missing references already logged once
  bool scopeShown_ = false;            // SwitchZoom put the scope in
};

}  // namespace sniper
