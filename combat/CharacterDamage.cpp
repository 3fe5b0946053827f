/*
 * Carries an NPC from its first wound to its corpse. Hits come in through HandleNpcHit or the two
 * ApplyDamage overloads and meet in DamageCore, which alerts the NPC, subtracts the damage,
 * updates the level's counters and picks one of two deaths. An NPC with two or more rigid bodies
 * turns into a ragdoll: RagDollDie raises a flag and Update makes the switch. Otherwise Die stops
 * the NPC and, where a replacement prefab is set, swaps it in and pushes it with the attack
 * DamageCore stored. OnEnable has to run first, since it collects the bodies and links the AI back
 * to this component.
 */
#include "combat/CharacterDamage.h"

#include <algorithm>

#include "combat/LocationDamage.h"
#include "combat/WeaponBehavior.h"
#include "levels/BulletTime.h"
#include "levels/LevelsController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/ArrowObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/NavAgent.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NPCRegistry.h"
#include "platform/fps/NPCSpawner.h"
#include "platform/fps/PlayAudioAtPos.h"
#include "platform/fps/RemoveBody.h"
#include "platform/fps/WeaponPickup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "save/PrefsManager.h"

namespace sniper {

namespace {

constexpr float kSliderHiddenAt = 1.0f;      // hit points at or below which the health bar goes
constexpr float kGunDropForward = 0.45f;     // metres in front of the NPC a dropped gun appears
constexpr float kAlertShare = 0.65f;         // share of the first hit points below which an NPC turns on its attacker
constexpr float kNoCapsuleHeight = 2.0f;     // metres, for a player without a capsule
constexpr float kTargetEyeShare = 0.25f;     // share of the player's height an alerted NPC aims at
constexpr float kBackstabMultiplier = 32.0f; // damage multiple of a melee hit from behind
constexpr float kCrossHairRedTime = 0.2f;    // seconds the crosshair stays red after a hit
constexpr float kCrossHairScale = 0.5128523f;  // the crosshair's resting scale
constexpr float kDieSoundMaxDistance = 500.0f;  // metres the death cry carries
constexpr float kDeathPushRadius = 0.2f;     // metres, the sphere cast that finds the body part to push
constexpr float kDeathPushReach = 750.0f;    // metres
constexpr float kDeathPush = 10.0f;          // impulse given to the dead body
// Sniper levels whose enemies keep their short attack ranges when hit (stored numbers 10, 13 and 21).
bool KeepsShortRanges(int level) { return level == 10 || level == 13 || level == 21; }

// Hits the framework makes (NPC guns, blasts, arrows) reach the same damage
// model as the player's bullets.
void HandleNpcHit(AI& victim, const NpcHit& hit) {
  // This link is set in OnEnable, so an NPC whose CharacterDamage was never enabled ends up in the
  // warning branch and loses no hit points.
  CharacterDamage* cd = victim.CharacterDamageComponent;
  if (!cd) {
    Log::Warning(Str("CharacterDamage: NPC ", victim.gameObject()->Path(), " was hit but has no damage component"));
    return;
  }
  if (hit.isExplosion) {
    // A blast hurts the whole body; no part multiplies it.
    cd->ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, true);
    return;
  }
  LocationDamage* part = hit.part ? hit.part->GetComponent<LocationDamage>() : nullptr;
  // A part counts only if it belongs to this victim. A hit with no part, or with a part tied to
  // another AI, is charged to the whole body with the damage unchanged.
  if (!part || part->AIComponent.Get() != &victim) {
    cd->ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, false);
    return;
  }
  if (hit.fromRay && !hit.isPlayer)
    part->ApplyDamage(hit.part->transform(), hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, false, false);
  else
    part->ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, false);
}

// The comma expression installs the handler while the program's static objects are initialised,
// then yields true. OnEnable mentions the constant only to use it.
const bool kHandlerInstalled = (AI::SetDamageHandler(&HandleNpcHit), true);

// Returns null after logging which step was skipped, so callers test the result and carry on in
// scenes without a level.
LevelsController* Controller(const char* step) {
  LevelsController* lc = LevelsController::instence;
  if (!lc) Log::Warning(Str("CharacterDamage: no LevelsController in the scene; skipped: ", step));
  return lc;
}

// Null as soon as one link from AI to walker to capsule is missing. Callers then skip the
// collision set-up or fall back to kNoCapsuleHeight.
CharacterController* PlayerCapsule(AI* ai) {
  if (!ai) return nullptr;
  FPSRigidBodyWalker* walker = ai->FPSWalker;
  if (!walker) return nullptr;
  return walker->capsule;
}

// The weapon the player holds now, or null.
WeaponBehavior* PlayerWeapon(AI* ai) {
  if (!ai) return nullptr;
  FPSPlayer* p = ai->FPSPlayerComponent;
  if (!p) return nullptr;
  return ComponentCast<WeaponBehavior>(p->WeaponBehaviorComponent.Get());
}

}  // namespace

void CharacterDamage::OnEnable() {
  (void)kHandlerInstalled;
  myTransform = transform();
  RemoveBodyComponent = GetComponent<RemoveBody>();
  sloMoDeathChance = Mathf::Clamp01(sloMoDeathChance);
  // The corpse timer only runs once the NPC is dead: enabled while alive it
  // would remove a living NPC.
  if (RemoveBody* rb = RemoveBodyComponent) rb->SetEnabled(false);
  if (!AIComponent) AIComponent = GetComponent<AI>();
  if (AI* ai = AIComponent) ai->CharacterDamageComponent = this;
  // The base for the alert share in DamageCore. It is read again on each enable, so an NPC enabled
  // with 40 hit points left is measured against 40 from then on.
  initialHitPoints = hitPoints;
  // Cleared first so that a second enable does not list the bodies twice; the size of this list
  // decides between ragdoll and Die.
  bodies.clear();
  for (Rigidbody* b : gameObject()->GetComponentsInChildren<Rigidbody>(true)) bodies.emplace_back(b);
}

void CharacterDamage::Start() {
  // The bar's full length is the hit points the NPC has when it starts.
  if (Slider* s = healthSlider) {
    s->maxValue = hitPoints;
    s->SetValue(hitPoints);
  }
}

// ragdollActive is the state asked for, and ragdollState is true once the animated set-up has been
// applied. From false/false the first pass makes the bodies kinematic and sets ragdollState; when
// RagDollDie raises ragdollActive, the next pass goes physical and clears it. The other two
// combinations are settled and do nothing, so each switch runs once.
void CharacterDamage::Update() {
  AI* ai = AIComponent;
  if (bodies.size() >= 2) {
    if (ragdollActive && ragdollState) {
      // Animated -> physical, once.
      if (ai) {
        // The animator goes off before the bodies turn physical, or it would go on posing the
        // bones that physics now moves.
        if (Animator* anim = ai->AnimatorComponent) anim->SetEnabled(false);
        // The corpse and the player's capsule ignore each other, so a falling body neither blocks
        // nor shoves the player.
        if (CharacterController* capsule = PlayerCapsule(ai); capsule && capsule->gameObject()->activeInHierarchy()) {
          for (Collider* c : ai->colliders)
            if (c) Physics::IgnoreCollision(c, capsule, true);
        }
      }
      for (Rigidbody* b : bodies)
        if (b) b->isKinematic = false;
      DropGun();
      ragdollState = false;
    } else if (!ragdollActive && !ragdollState) {
      // Animated, once: the bodies follow the animation.
      for (Rigidbody* b : bodies)
        if (b) b->isKinematic = true;
      if (Transform* g = gunObj) g->gameObject()->SetActive(true);
      // Going back to animated takes away the dropped copy, since the gun in the hand has just
      // been shown again.
      if (GameObject* inst = gunInst) Object::Destroy(inst);
      gunInst = nullptr;
      ragdollState = true;
    }
  }
  if (Slider* s = healthSlider) {
    s->SetValue(hitPoints);
    // The threshold is 1, not 0, so an NPC that lives on with a single hit point already loses its
    // bar.
    if (s->value() <= kSliderHiddenAt) s->gameObject()->SetActive(false);
  }
}

// Swaps the gun in the hand for a loose one. Without a gunItem the held gun is just hidden.
void CharacterDamage::DropGun() {
  Transform* g = gunObj;
  if (!g) return;
  g->gameObject()->SetActive(false);
  if (!gunItem) return;
  GameObject* inst = Instantiate(gunItem, g->position(), g->rotation());
  if (!inst) return;
  gunInst = inst;
  if (AI* ai = AIComponent) {
    // The copy appears inside or close to the NPC's own colliders; without this the overlap would
    // throw the two apart.
    for (Collider* gc : inst->GetComponentsInChildren<Collider>(true))
      for (Collider* c : ai->colliders)
        if (c) Physics::IgnoreCollision(c, gc, true);
  }
  inst->transform()->Rotate(gunItemRotation);
  // Moved in world space along the NPC's forward, so the turn just given to the gun does not bend
  // the offset.
  inst->transform()->Translate(transform()->forward() * kGunDropForward, Space::World);
  // A stay time of 0 or less starts no removal timer.
  if (gunStayTime > 0) {
    if (WeaponPickup* pickup = inst->GetComponent<WeaponPickup>()) pickup->StartDestroyWeapon(gunStayTime);
  }
}

bool CharacterDamage::IsLastEnemyOfLevel() {
  LevelsController* lc = LevelsController::instence;
  if (!lc) return false;
  // Asked before this NPC is taken off the count, so 1 means that only this one is left.
  // levelsWave counts from 0: with three waves the last has index 2, and 2 + 1 == 3.
  return lc->wavesEnemy == 1 && lc->levelsWave + 1 == lc->WaveCount();
}

void CharacterDamage::StartPlayerSlowMotion(float seconds) {
  AI* ai = AIComponent;
  FPSPlayer* p = ai ? ai->FPSPlayerComponent.Get() : nullptr;
  // An NPC without an AI or without a player link searches the scene instead.
  if (!p) p = GameObject::FindObjectOfType<FPSPlayer>();
  if (!p) {
    Log::Warning("CharacterDamage: no FPSPlayer for slow motion");
    return;
  }
  p->StartBulletTime(seconds);
}

void CharacterDamage::ApplyDamage(Transform* ObjectForSnipper, float damage, Vec3 attackDir, Vec3 attackerPos,
                                  Transform* attacker, bool isPlayer, bool isExplosion, Rigidbody* hitBody,
                                  float bodyForce) {
  // The sniper overload's reactions come before DamageCore's check for the dead, so the crosshair
  // turns red even when the hit takes nothing off.
  StartCoroutine("CrossHairRed", CrossHairRed());
  if (AI* ai = AIComponent) {
    ai->isHitAnim = true;
    if (Animator* anim = ai->AnimatorComponent) anim->SetInteger("AnimState", static_cast<int>(AIAnimState::Hit));
    if (PrefsManager::getModeType() == "SniperMode") {
      // Levels 11, 14 and 22 (stored 10, 13 and 21) keep their enemies' short ranges.
      int level = PrefsManager::getCurrentLevel();
      if (!KeepsShortRanges(level)) ai->RestoreAttactValue();
    }
  }
  DamageCore(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, true);
}

void CharacterDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker, bool isPlayer,
                                  bool isExplosion, Rigidbody* hitBody, float bodyForce) {
  // With sniper false a lethal hit sets the hit points to 0 at once and does not go to the action
  // camera.
  DamageCore(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, false);
}

void CharacterDamage::DamageCore(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker, bool isPlayer,
                                 bool isExplosion, bool sniper) {
  // 1. The dead take no damage.
  if (hitPoints <= 0.0f) return;
  AI* ai = AIComponent;

  // 2. Alert: an NPC already hurt below 65 % turns on its attacker.
  if (ai && !ai->damaged && !ai->huntPlayer && hitPoints / initialHitPoints < kAlertShare && attacker &&
      !isExplosion) {
    // The share is taken before this hit is subtracted. With 100 hit points at first, a hit of 40
    // finds 1.0 and alerts nobody; the next finds 0.6, below 0.65, and does.
    if (isPlayer) {
      GameObject* player = ai->playerObj;
      if (!ai->ignoreFriendlyFire && player) {
        ai->target = player->transform();
        CharacterController* capsule = PlayerCapsule(ai);
        float height = capsule ? capsule->height : kNoCapsuleHeight;
        // With the fallback height of 2 m this gives 0.5 m.
        ai->targetEyeHeight = height * kTargetEyeShare;
        ai->playerAttacked = true;
        ai->TargetAIComponent = nullptr;
        // Set only where a target was really taken, so an attacker that is ignored here leaves the
        // NPC open to a later alert.
        ai->damaged = true;
      }
    } else {
      AI* other = attacker->gameObject()->GetComponentInParent<AI>();
      // An attacker of the NPC's own faction, or one with no AI above it, does not change the
      // target.
      if (other && other->factionNum != ai->factionNum) {
        ai->target = attacker;
        ai->TargetAIComponent = other;
        ai->targetEyeHeight = other->eyeHeight;
        ai->damaged = true;
      }
    }
  }

  // 3. Subtract.
  if (hitPoints - damage > 0.0f) {
    // This branch is chosen by the plain damage, before the backstab multiple. With 100 hit points
    // and a melee damage of 5 the hit enters here, 32 * 5 = 160 exceeds what is left, and the
    // floor makes it 0, so the death steps below still run.
    WeaponBehavior* weapon = PlayerWeapon(ai);
    bool melee = weapon && (weapon->meleeSwingDelay > 0 || weapon->meleeActive);
    if (ai && ai->playerIsBehind && isPlayer && melee) {
      // A backstab that kills leaves 0, like any other killing hit.
      hitPoints = std::max(0.0f, hitPoints - kBackstabMultiplier * damage);
      if (sloMoBackstab) StartPlayerSlowMotion(sloMoBackstabTime);
    } else {
      hitPoints -= damage;
    }
  } else if (sniper && !isFriendly && isPlayer) {
    // The player's lethal shot goes to the action camera; its bullet kills.
    if (IsLastEnemyOfLevel()) {
      if (isDouble) {
        if (GameObject* partner = OtherEnemy) {
          // Emptied first so that the list holds just the colliders of this partner that are
          // switched off here.
          rigColliders.clear();
          for (Collider* c : partner->GetComponentsInChildren<Collider>(true)) {
            rigColliders.emplace_back(c);
            c->SetEnabled(false);
          }
        }
      }
      Log::Info("<color=blue>Action Cam Call 1</color>");
    } else {
      Log::Info("<color=yellow>Action Cam Call 2</color>");
    }
    // When the camera takes over, this call ends with the hit points untouched: no attack is
    // stored, no counter moves and no death runs for this hit.
    if (BulletTime* coordinator = BulletTime::Current()) {
      coordinator->StartBulletTime();
      return;
    }
    // Without an action camera in the scene the shot kills at once.
    Log::Warning("CharacterDamage: no BulletTimeManager in the scene; the shot kills at once");
    hitPoints = 0.0f;
  } else {
    hitPoints = 0.0f;
  }

  // 4. Remember the attack for the death push.
  attackerPos2 = attackerPos;
  // Die casts from attackerPos2 along attackDir2, so these must be stored before step 9.
  attackDir2 = attackDir;
  explosionCheck = isExplosion;
  if (ai) ai->attackedTime = Time::time();

  // 5.
  if (hitPoints > 0.0f) return;

  // 6. The level's counters.
  if (LevelsController* lc = Controller("death counters")) {
    if (isFriendly) {
      // The guard keeps the friendly count from going below 0, and a star is lost only together
      // with a counted friendly.
      if (lc->levelsFriendly > 0) {
        lc->levelsFriendly -= 1;
        lc->levelsStar -= 1;
      }
    } else {
      // An NPC flagged isdeadCount leaves the wave count alone, yet the completion check still
      // runs. The check follows the subtraction so that it sees this death.
      if (!isdeadCount) lc->wavesEnemy -= 1;
      lc->checkIsLevelComplete();
    }
  }

  // 7.
  onDie.Invoke();
  if (ai) {
    // Silences the NPC's voice before step 9 plays the death sound.
    if (AudioSource* voice = ai->vocalFx) voice->Stop();
  }

  // 8. A chance of 0 never slows time down.
  if (isPlayer && sloMoDeathChance > 0.0f && Random::value() <= sloMoDeathChance) StartPlayerSlowMotion(sloMoDeathTime);

  // The outline marks a live enemy.
  for (Outline* outline : gameObject()->GetComponentsInChildren<Outline>(true)) outline->SetEnabled(false);

  // 9.
  if (bodies.size() < 2) Die();
  else if (!ragdollActive) RagDollDie();
}

Routine CharacterDamage::CrossHairRed() {
  // Looked up again on each call, because the level or its crosshair may have gone during the
  // wait; a pointer kept across it could dangle.
  auto crossHair = []() -> GameObject* {
    LevelsController* lc = LevelsController::instence;
    return lc ? lc->CrossHair.Get() : nullptr;
  };
  if (GameObject* ch = crossHair()) {
    ch->transform()->SetLocalScale(Vec3(1, 1, 1));
    if (Image* img = ch->GetComponent<Image>()) img->color = Color::Red();
  }
  co_await WaitForSeconds(kCrossHairRedTime);
  if (GameObject* ch = crossHair()) {
    // Hit size 1 against resting size 0.5128523 makes the crosshair a little under twice as large
    // while it is red.
    ch->transform()->SetLocalScale(Vec3(kCrossHairScale));
    if (Image* img = ch->GetComponent<Image>()) img->color = Color::White();
  }
}

void CharacterDamage::Unregister() {
  AI* ai = AIComponent;
  if (!ai) return;
  if (NPCRegistry* reg = ai->NPCRegistryComponent) reg->UnregisterNPC(ai);
  // A spawned NPC is known in two places, the registry and its spawner, and has to leave both.
  if (ai->spawned) {
    if (NPCSpawner* sp = ai->NPCSpawnerComponent) sp->UnregisterSpawnedNPC(ai);
  }
}

void CharacterDamage::ApplyRemoveBody() {
  RemoveBody* rb = RemoveBodyComponent;
  if (!rb) return;
  if (removeBody) {
    rb->SetEnabled(true);
    rb->bodyStayTime = bodyStayTime;
  } else {
    rb->SetEnabled(false);
  }
}

// Silences and stops the NPC but leaves the bodies alone. This component stays enabled, because
// its next Update sees ragdollActive, frees the bodies and drops the gun. DamageCore skips the
// call when the flag is already up.
void CharacterDamage::RagDollDie(Rigidbody* hitBody, float bodyForce) {
  if (dieSound)
    PlayAudioAtPos::PlayClipAt(dieSound, transform()->position(), 1.0f, 1.0f, 1.0f, 1.0f, kDieSoundMaxDistance);
  Unregister();
  AI* ai = AIComponent;
  if (ai) {
    if (Animator* anim = ai->AnimatorComponent) anim->SetEnabled(false);
  }
  ragdollActive = true;
  if (ai) {
    if (NPCAttack* attack = ai->NPCAttackComponent) {
      // Switched off by hand, since a flash lit at the moment of death would otherwise stay lit
      // once the attack component is disabled.
      if (Renderer* flash = attack->muzzleFlash) flash->SetEnabled(false);
      attack->SetEnabled(false);
    }
    ai->StopAllCoroutines();
    if (NavAgent* nav = ai->agent) nav->SetEnabled(false);
    ai->SetEnabled(false);
  }
  ApplyRemoveBody();
}

void CharacterDamage::Die() {
  if (dieSound)
    PlayAudioAtPos::PlayClipAt(dieSound, transform()->position(), 1.0f, 1.0f, 1.0f, 1.0f, kDieSoundMaxDistance);
  Unregister();
  AI* ai = AIComponent;
  if (ai) {
    if (NavAgent* nav = ai->agent) nav->Stop();
    ai->StopAllCoroutines();
    // A dead NPC neither acts nor takes hits, replaced or not.
    if (NPCAttack* attack = ai->NPCAttackComponent) attack->SetEnabled(false);
    ai->SetEnabled(false);
  }
  // Without a replacement the NPC's own object stays in the scene with its AI and attack disabled,
  // and neither the push nor the body removal below takes place.
  if (!deadReplacement) return;

  // Arrows stuck in the NPC fall out and can be picked up.
  for (ArrowObject* arrow : gameObject()->GetComponentsInChildren<ArrowObject>(true)) {
    // Detached with their world pose kept, so the arrows stay where they stuck and are not
    // destroyed along with the NPC.
    arrow->transform()->SetParent(nullptr, true);
    if (Rigidbody* rb = arrow->GetComponent<Rigidbody>()) rb->isKinematic = false;
    if (BoxCollider* box = arrow->GetComponent<BoxCollider>()) {
      // As a trigger the arrow would fall through the ground.
      box->isTrigger = false;
      box->ShapeChanged();
    }
    arrow->gameObject()->SetTag("Usable");
    arrow->falling = true;
  }

  Transform* self = transform();
  GameObject* replacement = Instantiate(deadReplacement, self->position(), self->rotation());
  if (!replacement) return;
  dead = replacement->transform();
  // From here on the removal timer is the replacement's, which is the one ApplyRemoveBody sets
  // further down.
  RemoveBodyComponent = replacement->GetComponent<RemoveBody>();
  // The pose is copied before the sphere cast, so the cast meets the limbs where the shot found
  // them.
  CopyTransformsRecurse(self, replacement->transform());

  CharacterController* capsule = PlayerCapsule(ai);
  for (Collider* c : replacement->GetComponentsInChildren<Collider>(true))
    if (capsule) Physics::IgnoreCollision(c, capsule, true);

  // The old body is going away: it must not take the push meant for the new one.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);

  // Death push.
  RaycastHit hit;
  Rigidbody* pushed = nullptr;
  if (Physics::SphereCast(attackerPos2, kDeathPushRadius, attackDir2, hit, kDeathPushReach, raymask) &&
      attackDir2.x != 0.0f)
    pushed = hit.rigidbody;
  // A body part found by the cast takes the impulse along the shot. Otherwise the chest is pushed
  // straight away from the attacker's position, except after an explosion.
  if (pushed) {
    pushed->AddForce(attackDir2 * kDeathPush, ForceMode::Impulse);
  } else if (!explosionCheck) {
    if (Transform* chest = replacement->transform()->FindDeep("Chest")) {
      if (Rigidbody* rb = chest->gameObject()->GetComponent<Rigidbody>())
        rb->AddForce(Vector3::Normalized(self->position() - attackerPos2) * kDeathPush, ForceMode::Impulse);
    }
  }

  ApplyRemoveBody();

  GameObject* doomed = gameObject();
  // With notParent set the NPC's parent is destroyed, and everything under it goes too.
  if (notParent && self->parent()) doomed = self->parent()->gameObject();
  Object::Destroy(doomed);
}

// Poses dst like src by matching children by name, level by level. A child with no namesake keeps
// its own local pose and its subtree is not visited; among source children sharing a name the
// first one wins.
void CharacterDamage::CopyTransformsRecurse(Transform* src, Transform* dst) {
  if (!src || !dst) return;
  // The parent is placed before its children, because moving it afterwards would carry the placed
  // children along.
  dst->SetPositionAndRotation(src->position(), src->rotation());
  for (Transform* child = dst->firstChild(); child; child = child->nextSibling()) {
    const std::string& name = child->gameObject()->name();
    for (Transform* s = src->firstChild(); s; s = s->nextSibling()) {
      if (s->gameObject()->name() == name) {
        CopyTransformsRecurse(s, child);
        break;
      }
    }
  }
}

void CharacterDamage::Reflect(TypeBuilder<CharacterDamage>& t) {
  SNIPER_FIELDS(t, CharacterDamage,
                onDie, healthSlider, hitPoints, attackForce, gunItem, gunObj, gunItemRotation, ragdollActive,
                deadReplacement, dieSound, notParent, removeBody, bodyStayTime, gunStayTime, sloMoDeathChance,
                sloMoBackstab, sloMoDeathTime, sloMoBackstabTime, isFriendly, isdeadCount, isDouble, OtherEnemy,
                AIComponent, initialHitPoints, gunInst, ragdollState, dead, attackerPos2, attackDir2, explosionCheck);
  // CrossHairRed is registered under the same string that ApplyDamage hands to StartCoroutine, so
  // rename both together.
  t.Method("Die", &CharacterDamage::Die)
      .Coroutine("CrossHairRed", &CharacterDamage::CrossHairRed);
}

SNIPER_COMPONENT(CharacterDamage)

}  // namespace sniper
