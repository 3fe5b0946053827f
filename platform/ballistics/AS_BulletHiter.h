#pragma once
// Receives a ballistic bullet's hit on the object it sits on: places the hit
// particle at the impact (stuck to the object when ParticleSticky), stops its
// emission after ParticleParticleFlowLifeTime and removes it after its life,
// and plays the hit sound. Character body parts derive from it.
#include <memory>

#include "platform/ballistics/BulletHitPoint.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;
class Collider;
class Prefab;

class AS_BulletHiter : public Behaviour {
 public:
  std::shared_ptr<Prefab> HitParticle;       // effect placed at the impact; none without it
  std::shared_ptr<AudioClip> HitSound;       // played at the impact; none without it
  float HitSoundVolume = 1.0f;               // 0..1
  bool ParticleSticky = false;               // the effect moves with the struck object
  float ParticleLifeTime = 2.0f;             // game seconds a loose effect stays
  float ParticleParticleFlowLifeTime = 1.0f; // game seconds the effect's particles keep flowing
  float DecayDuration = 4.0f;                // game seconds a stuck effect stays on the object
  bool HasAction = false;                    // the impact shows the hit particle (off: sound only)
  Ref<GameObject> RootObject;                // the object the receiver belongs to (a character's root)

  // ---- run-time ----
  int hitCount = 0;                 // bullet hits received
  Vec3 lastHitPoint{0, 0, 0};
  float lastHitTime = -16;          // game time of the last hit
  Ref<GameObject> lastEffect;       // the effect placed by the last hit

  virtual void OnBulletHit(const BulletHitPoint& hit);

  // The receiver on a struck collider's object or its parents, or null.
  static AS_BulletHiter* Of(Collider* collider);

  static void Reflect(TypeBuilder<AS_BulletHiter>& t);
};

// Stops the particle flow of a placed hit effect after a while (game seconds).
class BulletHitEffect : public Behaviour {
 public:
  float flowTime = 1.0f;  // game seconds the effect's particle systems emit
  float age = 0;          // game seconds since placed

  void Update() override;

  static void Reflect(TypeBuilder<BulletHitEffect>& t);
};

}  // namespace sniper
