#pragma once
// An NPC's gun. The AI calls Fire while a target is within shootRange and in
// sight; shots are spaced by fireRate, may miss (accuracy), travel as a ray
// and hurt the player (FPSPlayer::ApplyDamage) or another NPC (through the
// damage model's handler). The muzzle flash shows for flashTime per shot.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AI;
class AudioClip;
class AudioSource;
class Renderer;

class NPCAttack : public Behaviour {
 public:
  float damage = 8.0f;        // hit points per shot that lands
  float fireRate = 0.6f;      // seconds between shots
  float accuracy = 0.6f;      // 0..1: chance that a shot at a target in range lands
  float missSpread = 1.5f;    // metres a missed shot passes beside the target at most
  float range = 600.0f;       // metres the bullet ray reaches
  float flashTime = 0.06f;    // seconds the muzzle flash shows
  int bulletMask = -1;        // layers the bullet ray hits
  Ref<Transform> muzzle;      // where shots leave; the NPC's eyes when empty
  Ref<Renderer> muzzleFlash;  // shown briefly on every shot
  Ref<AudioSource> fireFx;
  std::shared_ptr<AudioClip> fireSnd;

  // Run-time, read only.
  float lastFireTime = -16.0f;
  int shotsFired = 0;
  int shotsLanded = 0;

  void Start() override;
  void Update() override;
  // Shoots at `point` on `targetRoot` if the rate allows; true when a shot left.
  bool Fire(const Vec3& point, Transform* targetRoot);

  static void Reflect(TypeBuilder<NPCAttack>& t);

 private:
  Ref<AI> ai_;
  float flashOffTime_ = -1.0f;
};

}  // namespace sniper
