/*
 * Turns a hit on one body part into damage on the whole character and works out whether that hit
 * was the kill. Both ApplyDamage overloads check the links to the AI and its CharacterDamage,
 * forward the hit, and for player hits compare the hit points before and after the call. Only a
 * drop from above zero to zero or below leads on to the head-shot sound, the slow motion and the
 * level's count. Collisions take a separate path that only switches off contact with corpses.
 */
#include "combat/LocationDamage.h"

#include "combat/CharacterDamage.h"
#include "levels/LevelsController.h"
#include "platform/ballistics/BulletTimeTarget.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/PlayAudioAtPos.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

// Every body part is a target the ballistic bullet can be predicted to strike.
void LocationDamage::Awake() { BulletTimeTarget::Ensure(gameObject()); }

// Activation clears both once-only flags, so a part that is enabled again can play its sound and
// be counted again. RootObject becomes null when no AI is linked.
void LocationDamage::OnEnable() {
  isHeadPlayed = false;
  AI* ai = AIComponent;
  RootObject = ai ? ai->gameObject() : nullptr;
  myTransform = transform();
  headShotState = false;
  thisRigidBody = GetComponent<Rigidbody>();
  sloMoKillChance = Mathf::Clamp01(sloMoKillChance);
}

// Both overloads use the AI and its CharacterDamage without further tests, so each must return
// when this is false; the hit is then dropped with an error in the log.
bool LocationDamage::CheckReferences() const {
  AI* ai = AIComponent;
  if (ai && ai->CharacterDamageComponent) return true;
  Log::Error(
      "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
      "please set reference in inspector.");
  return false;
}

// Runs for a player's kill through any part: the headShot clip, not isHead, decides whether there
// is a sound. A kill from 15 units or more returns before the flag is set. CheckReferences must
// have passed, since ai is used untested.
void LocationDamage::HeadShotSound(Vec3 attackerPos, bool isExplosion) {
  AI* ai = AIComponent;
  if (!headShot || headShotState || isExplosion) return;
  Vec3 pos = transform()->position();
  if (Vector3::Distance(pos, attackerPos) >= 15.0f) return;
  PlayAudioAtPos::PlayClipAt(headShot, pos, 0.6f, 0.0f, 1.0f, 1.0f, 500.0f);
  // With a chance of 0.25, a roll of 0.2 starts slow motion and 0.3 does not. The test above zero
  // keeps a chance of 0 from passing on a roll of exactly 0.
  if (sloMoKillChance > 0.0f && Random::value() <= sloMoKillChance) {
    FPSPlayer* p = ai->FPSPlayerComponent;
    if (!p) p = GameObject::FindObjectOfType<FPSPlayer>();
    if (p) p->StartBulletTime(sloMoTime);
  }
  headShotState = true;
}

void LocationDamage::ApplyDamage(Transform* shootObject, float damage, Vec3 attackDir, Vec3 attackerPos,
                                 Transform* attacker, bool isPlayer, bool isExplosion) {
  if (!CheckReferences()) return;
  AI* ai = AIComponent;
  CharacterDamage* cd = ai->CharacterDamageComponent;
  Rigidbody* body = thisRigidBody;
  // Hits not made by the player skip the multiplier: with damage 40 and a multiplier of 2, an
  // NPC's shot deals 40 and the player's 80.
  if (!isPlayer) {
    cd->ApplyDamage(shootObject, damage, attackDir, attackerPos, attacker, false, isExplosion, body, damageForce);
    return;
  }
  float dealt = damageMultiplier * damage;
  // Must be read before the forwarded call, which lowers the hit points; afterwards a fresh kill
  // and an old corpse would look the same.
  const bool wasAlive = cd->hitPoints > 0.0f;
  if (isHead) {
    Log::Info("isHead Damage with ACtionCam//;;;;");
    cd->ApplyDamage(shootObject, dealt, attackDir, attackerPos, attacker, true, isExplosion, body, damageForce);
  } else if (CharacterDamage::IsLastEnemyOfLevel()) {
    Log::Info("Last Enemy using action cam//;;;;");
    cd->ApplyDamage(shootObject, dealt, attackDir, attackerPos, attacker, true, isExplosion, body, damageForce);
  } else {
    Log::Info("DONT USE ACTION CAM FOR ENEMY");
    cd->ApplyDamage(dealt, attackDir, attackerPos, attacker, true, isExplosion, body, damageForce);
  }
  // Only the hit that kills counts: a corpse hit again is no head-shot kill.
  const bool killed = wasAlive && cd->hitPoints <= 0.0f;
  if (killed) HeadShotSound(attackerPos, isExplosion);
  if (isHead && killed) {
    if (LevelsController* lc = LevelsController::instence) {
      lc->levelsHeadshot += 1;
      lc->playerHeadShot();
    } else {
      Log::Warning("LocationDamage: no LevelsController in the scene; the head shot is not counted");
    }
  }
}

void LocationDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker, bool isPlayer,
                                 bool isExplosion) {
  if (!CheckReferences()) return;
  AI* ai = AIComponent;
  CharacterDamage* cd = ai->CharacterDamageComponent;
  Rigidbody* body = thisRigidBody;
  if (!isPlayer) {
    cd->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, body, damageForce);
    return;
  }
  Log::Info("ONLY DAMAGE //;;//");
  const bool wasAlive = cd->hitPoints > 0.0f;
  cd->ApplyDamage(damageMultiplier * damage, attackDir, attackerPos, attacker, true, isExplosion, body, damageForce);
  const bool killed = wasAlive && cd->hitPoints <= 0.0f;
  if (killed) HeadShotSound(attackerPos, isExplosion);
  // isHeadPlayed limits this overload to one counted head shot per activation, even if the hit
  // points were raised again in between.
  if (isHead && killed && !isHeadPlayed) {
    isHeadPlayed = true;
    if (LevelsController* lc = LevelsController::instence) {
      Log::Info(Str("Head Shot ", lc->levelsHeadshot));
      lc->levelsHeadshot += 1;
      lc->playerHeadShot();
    } else {
      Log::Warning("LocationDamage: no LevelsController in the scene; the head shot is not counted");
    }
  }
}

void LocationDamage::OnCollisionEnter(const Collision& collision) {
  AI* own = AIComponent;
  if (!own || !own->enabled()) return;
  Collider* other = collision.collider;
  if (!other) return;
  LocationDamage* part = other->GetComponent<LocationDamage>();
  if (!part) return;
  AI* otherAI = part->AIComponent;
  // A disabled AI is what marks the other character as a corpse; two characters with enabled AIs
  // keep colliding.
  if (!otherAI || otherAI->enabled()) return;
  // A living NPC walks through corpses rather than kicking them about.
  Collider* mine = nullptr;
  // The contact names the collider that actually touched, which matters if this object has
  // several; GetComponent is the fallback when no contact is reported.
  if (!collision.contacts.empty()) mine = collision.contacts[0].thisCollider;
  if (!mine) mine = GetComponent<Collider>();
  if (mine) Physics::IgnoreCollision(mine, other, true);
}

void LocationDamage::Reflect(TypeBuilder<LocationDamage>& t) {
  t.Base<AS_BulletHiter>();
  SNIPER_FIELDS(t, LocationDamage,
                AIComponent, damageMultiplier, damageForce, headShot, sloMoKillChance, sloMoTime, isHead, headShotState,
                isHeadPlayed);
}

SNIPER_COMPONENT(LocationDamage)

}  // namespace sniper
