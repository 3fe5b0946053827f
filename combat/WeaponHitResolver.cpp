/*
 * Turns one raycast hit into its consequences in a fixed order: push, damage, then effects. The
 * weapon passed at construction supplies the force, damage figures, camera and effects component,
 * and receives damageAmt and hitCount back. The struck object's layer decides which damage
 * components are looked up, while its "Flesh" tag alone decides the kind of effect.
 */
#include "combat/WeaponHitResolver.h"

#include "combat/WeaponBehavior.h"
#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fps/AI.h"
#include "platform/fps/AppleFall.h"
#include "platform/fps/BreakableObject.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/MineExplosion.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "save/Constants.h"

namespace sniper {

namespace {
// With a fixed step of 0.02 s the divisor is 2, so a weapon force of 10 pushes with 5.
constexpr float kForceSteps = 100;           // a weapon's force is spread over this many fixed steps
constexpr int kFleshImpactsPerShot = 3;      // flesh impact effects drawn at most for one shot
constexpr float kFleshImpactPullBack = 0.2f; // metres towards the camera a flesh impact is drawn
}  // namespace

// A second cast still pushes and damages; it leaves only before the effects. A hit without a
// collider does nothing at all.
void WeaponHitResolver::Resolve(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast) {
  Collider* col = hit.collider;
  if (!col) return;
  // 1. Push what the physics moves.
  if (Rigidbody* rb = hit.rigidbody; rb && rb->useGravity)
    rb->AddForceAtPosition(directionArg * (weapon_.force / (Time::fixedDeltaTime() * kForceSteps)), hit.point);
  // 2-3. Damage by what was struck.
  weapon_.damageAmt = weapon_.meleeActive ? weapon_.offhandMeleeDamage : static_cast<float>(weapon_.damage);
  GameObject* go = col->gameObject();
  Transform* struck = col->transform();
  Transform* cam = weapon_.mainCamTransform;
  const Vec3 attackerPos = cam ? cam->position() : Vector3::zero;
  FPSPlayer* player = weapon_.FPSPlayerComponent;
  // Called only after a damage component was found and applied, so striking plain scenery does not
  // update the hit time.
  auto hitTime = [player] {
    if (player) player->UpdateHitTime();
  };
  switch (go->layer()) {
    // The two lookups are independent, and each needs an enabled AI: the first on the struck
    // object itself, the second through the part's own AIComponent.
    case WeaponBehavior::kBodyPartLayer: {
      CharacterDamage* character = go->GetComponent<CharacterDamage>();
      AI* ai = go->GetComponent<AI>();
      if (character && ai && ai->enabled()) {
        character->ApplyDamage(struck, weapon_.damageAmt, directionArg, attackerPos, weapon_.myTransform, true, false,
                               nullptr, 0.0f);
        hitTime();
      }
      LocationDamage* part = go->GetComponent<LocationDamage>();
      if (AI* partAi = part ? part->AIComponent.Get() : nullptr; partAi && partAi->enabled()) {
        Log::Info("Comming here");
        part->ApplyDamage(struck, weapon_.damageAmt, directionArg, attackerPos, weapon_.myTransform, true, false);
        hitTime();
      }
      break;
    }
    case WeaponBehavior::kBreakableLayer:
      if (BreakableObject* b = go->GetComponent<BreakableObject>()) {
        b->ApplyDamage(weapon_.damageAmt);
        hitTime();
      }
      break;
    case WeaponBehavior::kDefaultLayer:
      if (AppleFall* apple = go->GetComponent<AppleFall>()) {
        apple->ApplyDamage(weapon_.damageAmt);
        hitTime();
      }
      // Only the first of these three components found takes the damage; AppleFall above is
      // checked apart from them.
      if (BreakableObject* b = go->GetComponent<BreakableObject>()) {
        b->ApplyDamage(weapon_.damageAmt);
        hitTime();
      } else if (ExplosiveObject* e = go->GetComponent<ExplosiveObject>()) {
        e->ApplyDamage(weapon_.damageAmt);
        hitTime();
      } else if (MineExplosion* m = go->GetComponent<MineExplosion>()) {
        m->ApplyDamage(weapon_.damageAmt);
        hitTime();
      }
      break;
    default:
      break;
  }
  // 4-6. Effects, none behind a water surface.
  if (isSecondCast) return;
  WeaponEffects* effects = weapon_.WeaponEffectsComponent;
  if (!effects) return;
  const bool melee = weapon_.meleeSwingDelay != 0 || weapon_.meleeActive;
  if (!go->CompareTag("Flesh")) {
    effects->ImpactEffects(col, hit.point, false, melee, hit.normal);
    // Trigger colliders get the impact effect but no bullet mark.
    if (!col->isTrigger) effects->BulletMarks(hit, melee);
  } else if (Constants::ShowFleshEffect) {
    // Counted before the comparison, so hits 1 to 3 draw and the fourth does not. Resolve never
    // resets the count, so the cap holds per shot only if it is zeroed between shots.
    weapon_.hitCount += 1;
    const Vec3 camForward = cam ? cam->forward() : Vector3::forward;
    if (weapon_.hitCount <= kFleshImpactsPerShot)
      effects->ImpactEffects(col, hit.point - camForward * kFleshImpactPullBack, false, melee, hit.normal);
  }
}

}  // namespace sniper
