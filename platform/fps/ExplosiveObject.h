#pragma once
// A barrel or tank that explodes when shot enough, and the blast shared by
// every explosive of the framework (mines, grenades): everything within the
// radius takes damage falling off with distance, bodies are thrown outwards,
// explosives caught in it go off a moment later.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;
class Prefab;

struct Blast {
  Vec3 position{0, 0, 0};
  float radius = 7.0f;           // metres
  float damage = 200.0f;         // hit points at the centre, none at the edge
  float force = 20.0f;           // newton-seconds at the centre, for rigid bodies
  bool byPlayer = false;         // the player caused it (his grenade, his shot)
  Transform* source = nullptr;   // the exploding object, left out of the blast
  std::shared_ptr<Prefab> effect;
  std::shared_ptr<AudioClip> sound;
};

class ExplosiveObject : public Behaviour {
 public:
  float hitPoints = 20.0f;
  float radius = 7.0f;            // metres
  float explosionDamage = 200.0f; // hit points at the centre
  float explosionForce = 20.0f;   // newton-seconds at the centre
  float chainDelay = 0.2f;        // seconds before a blast sets off another explosive
  std::shared_ptr<Prefab> explosionEffect;
  std::shared_ptr<AudioClip> explosionSound;

  // Run-time, read only.
  bool detonated = false;

  void ApplyDamage(float damage);
  void Detonate();
  void Update() override;

  // Applies a blast to the world; returns how many things it damaged.
  static int Explode(const Blast& blast);
  // Damage of a blast at `distance` metres.
  static float DamageAt(const Blast& blast, float distance);

  static void Reflect(TypeBuilder<ExplosiveObject>& t);

 private:
  float fuseAt_ = -1.0f;  // game time a chained explosion goes off
  bool byPlayer_ = false;
};

}  // namespace sniper
