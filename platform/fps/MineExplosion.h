#pragma once
// A mine: goes off when the player or an NPC steps into its trigger, or when
// shot. Uses the explosives' blast.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;
class Collider;
class Prefab;

class MineExplosion : public Behaviour {
 public:
  float radius = 5.0f;            // metres
  float explosionDamage = 150.0f; // hit points at the centre
  float explosionForce = 15.0f;   // newton-seconds at the centre
  std::shared_ptr<Prefab> explosionEffect;
  std::shared_ptr<AudioClip> explosionSound;

  // Run-time, read only.
  bool exploded = false;

  void ApplyDamage(float damage);
  void Explode(bool byPlayer);
  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<MineExplosion>& t);
};

}  // namespace sniper
