/*
 * Fires the current weapon from the fixed tick when a ray from the main camera along the weapon's
 * look direction hits a collider with an accepted tag. The toggle and the dialogs are checked
 * first and stop it silently; a missing inventory, weapon or camera goes through Report.
 */
#include "player/AutoShoot.h"

#include "combat/WeaponBehavior.h"
#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/PlayerWeapons.h"
#include "player/ToggleAutoshoot.h"

namespace sniper {

void AutoShoot::Start() {
  fpsWalkerComponent = GetComponent<FPSRigidBodyWalker>();
  if (Camera* cam = Camera::main()) mainCamTransform = cam->transform();
}

void AutoShoot::Report(const char* what) {
  // Once: the tick runs 50 times a second.
  if (reported_) return;
  // One flag serves all reasons, so a different missing piece stays unreported until a tick has
  // found everything.
  reported_ = true;
  Log::Warning(std::string("AutoShoot on '") + gameObject()->Path() + "': " + what + "; no automatic fire");
}

void AutoShoot::FixedUpdate() {
  if (!ToggleAutoshoot::AutoShoot()) return;
  // No shot under a dialog (briefing, pause, results), as by hand.
  if (UIController::AnyDialogOpen()) return;
  PlayerWeapons* inventory = playerWeaponComponent;
  // The shared instance is used only while no inventory is assigned, and is not stored.
  if (!inventory) inventory = PlayerWeapons::instance;
  if (!inventory) return Report("no PlayerWeapons");
  weaponBehaviourComponent = inventory->CurrentWeaponBehaviorComponent.Get();
  WeaponBehavior* weapon = weaponBehaviourComponent;
  if (!weapon) return Report("the inventory has no current weapon");
  // Tries again on each tick when Start found no camera.
  if (!mainCamTransform) {
    if (Camera* cam = Camera::main()) mainCamTransform = cam->transform();
  }
  Transform* cam = mainCamTransform;
  if (!cam) return Report("no main camera");
  reported_ = false;

  reachDistance = weapon->range;
  // A range of 100 with a playerHeightMod of 1.5 casts 101.5; without a walker, 100.
  const float heightMod = fpsWalkerComponent ? fpsWalkerComponent->playerHeightMod : 0.0f;
  if (!Physics::Raycast(cam->position(), weapon->weaponLookDirection, hit, reachDistance + heightMod, rayMask)) return;
  Collider* struck = hit.collider;
  if (!struck) return;
  // Fire is called again on each tick that the ray still meets such a collider.
  if (struck->CompareTag(TagFilter) || struck->CompareTag(kWaterTag)) weapon->Fire();
}

void AutoShoot::Reflect(TypeBuilder<AutoShoot>& t) {
  SNIPER_FIELDS(t, AutoShoot, reachDistance, rayMask, TagFilter, playerWeaponComponent);
}

SNIPER_COMPONENT(AutoShoot)

}  // namespace sniper
