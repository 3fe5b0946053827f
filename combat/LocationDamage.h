#pragma once
// One body part of a character: its own collider and rigid body on layer 13.
// A hit here is multiplied by damageMultiplier and handed to the character's
// CharacterDamage; the part decides whether the hit goes through the action
// camera (head shots, the last enemy of the level) and counts head-shot kills.
// As the action camera's hit receiver it also shows the ballistic bullet's
// impact (the kit's fields), and it marks itself as a bullet-time target.
#include <memory>

#include "platform/ballistics/AS_BulletHiter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AI;
class AudioClip;
class Rigidbody;
struct Collision;

class LocationDamage : public AS_BulletHiter {
 public:
  Ref<AI> AIComponent;            // the character this part belongs to
  float damageMultiplier = 1.0f;  // factor on damage hitting this part
  float damageForce = 2.75f;      // force passed on with the damage
  std::shared_ptr<AudioClip> headShot;  // sound of a head-shot kill; none without it
  float sloMoKillChance = 0.0f;   // 0..1: slow motion on a close head-shot kill
  float sloMoTime = 0.9f;         // seconds
  bool isHead = false;

  // ---- run-time ----
  // RootObject (the character's object) is the receiver's, set on activation.
  bool headShotState = false;  // the head-shot sound has played for this part
  bool isHeadPlayed = false;   // the head-shot kill of this part has been counted
  Ref<Transform> myTransform;
  Ref<Rigidbody> thisRigidBody;

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;

  // A hit by a ray of the player's weapon (or an NPC's shot).
  void ApplyDamage(Transform* shootObject, float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker,
                   bool isPlayer, bool isExplosion);
  // A hit without a ray: the action-camera bullet's kill, blasts, arrows.
  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker, bool isPlayer,
                   bool isExplosion);

  static void Reflect(TypeBuilder<LocationDamage>& t);

 private:
  bool CheckReferences() const;
  void HeadShotSound(Vec3 attackerPos, bool isExplosion);
};

}  // namespace sniper
