#pragma once
// Hit points and death of one character (enemy, friendly or hostage), on the
// root of the character next to its AI. Body parts (LocationDamage) forward
// their hits here. A hit lowers the hit points and may alert the NPC; a
// lethal hit by the player through the sniper overload is shown by the
// action camera instead of killing at once; death updates the level's
// counters and turns the NPC into a ragdoll (two or more rigid bodies) or
// swaps in a replacement body.
#include <memory>
#include <vector>

#include "levels/CharacterHealth.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/ui/UIEvent.h"

namespace sniper {

class AI;
class AudioClip;
class Collider;
class Prefab;
class RemoveBody;
class Rigidbody;
class Slider;

class CharacterDamage : public Behaviour, public CharacterHealth {
 public:
  const float& HitPoints() const override { return hitPoints; }
  UIEvent onDie;  // invoked once when the NPC dies

  Ref<Slider> healthSlider;  // optional bar above the NPC
  float hitPoints = 100.0f;
  float attackForce = 2.75f;  // kept for scene data

  std::shared_ptr<Prefab> gunItem;  // pick-up gun dropped when the NPC falls as a ragdoll
  Ref<Transform> gunObj;            // the gun in the NPC's hands
  Vec3 gunItemRotation{0, 180, 180};  // degrees, extra turn of the dropped gun

  bool ragdollActive = false;  // the NPC is (to be) a ragdoll

  std::shared_ptr<Prefab> deadReplacement;  // body spawned in place of an NPC without ragdoll
  std::shared_ptr<AudioClip> dieSound;
  bool notParent = false;     // on death destroy the parent instead of this object
  bool removeBody = false;    // remove the corpse after bodyStayTime
  float bodyStayTime = 15.0f; // seconds a corpse stays
  float gunStayTime = -1.0f;  // seconds a dropped gun stays; <= 0 keeps it

  float sloMoDeathChance = 0.0f;  // 0..1: slow motion when the player kills this NPC
  bool sloMoBackstab = true;      // slow motion on every melee backstab
  float sloMoDeathTime = 0.9f;    // seconds
  float sloMoBackstabTime = 0.9f; // seconds

  bool isFriendly = false;   // a friendly (hostage) the player must not kill
  bool isdeadCount = false;  // the death does not lower the level's enemy counter
  bool isDouble = false;     // the NPC has a partner whose colliders go off for the action camera
  Ref<GameObject> OtherEnemy;

  // ---- run-time ----
  Ref<AI> AIComponent;  // taken from this object on activation when not set
  Ref<RemoveBody> RemoveBodyComponent;
  float initialHitPoints = 100.0f;
  Ref<GameObject> gunInst;  // the dropped gun
  std::vector<Ref<Rigidbody>> bodies;
  bool ragdollState = false;  // which ragdoll transition was last applied
  Ref<Transform> dead;        // the spawned replacement body
  Vec3 attackerPos2{0, 0, 0};
  Vec3 attackDir2{0, 0, 0};
  Ref<Transform> myTransform;
  bool explosionCheck = false;
  int raymask = 1 << 13;  // the death push looks for body parts only
  std::vector<Ref<Collider>> rigColliders;  // the partner's colliders, off for the action camera

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // The sniper overload, used for the player's ray hits: full hit reaction;
  // a lethal hit on an enemy starts the action camera instead of killing.
  void ApplyDamage(Transform* ObjectForSnipper, float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker,
                   bool isPlayer, bool isExplosion, Rigidbody* hitBody = nullptr, float bodyForce = 0.0f);
  // The plain overload: damage and death only.
  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker, bool isPlayer,
                   bool isExplosion, Rigidbody* hitBody = nullptr, float bodyForce = 0.0f);

  void Die();
  void RagDollDie(Rigidbody* hitBody = nullptr, float bodyForce = 0.0f);
  Routine CrossHairRed();
  // Copies world poses from one hierarchy onto another, child by name.
  static void CopyTransformsRecurse(Transform* src, Transform* dst);

  // The state of the level in which this NPC is the last enemy to kill.
  static bool IsLastEnemyOfLevel();
  bool isDeadNow() const { return hitPoints <= 0.0f; }

  static void Reflect(TypeBuilder<CharacterDamage>& t);

 private:
  // The steps both overloads share; `sniper` makes a lethal enemy hit go to
  // the action camera. Returns false when the hit was handed to it.
  void DamageCore(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker, bool isPlayer,
                  bool isExplosion, bool sniper);
  void StartPlayerSlowMotion(float seconds);
  void Unregister();
  void ApplyRemoveBody();
  void DropGun();
  bool startedSlider_ = false;
};

}  // namespace sniper
