#pragma once
// A pooled physical projectile (arrow, bolt). The weapon spawns it, calls
// InitializeProjectile and pushes its rigid body; the first thing it strikes
// takes damage + damageAddAmt and the arrow sticks in it (kinematic, a
// trigger, parented to what it struck). It goes back to its pool (inactive)
// stickTime seconds after the hit, or lifeTime seconds after the shot.
// `falling` marks an arrow freed from a corpse.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

struct Collision;

class ArrowObject : public Behaviour {
 public:
  float damage = 60.0f;      // hit points of a hit
  float damageAdd = 40.0f;   // extra hit points at full draw (read by the weapon)
  float stickTime = 10.0f;   // seconds an arrow stays stuck
  float lifeTime = 20.0f;    // seconds an arrow flies or lies before it returns to the pool
  int hitMask = -1;          // layers it can strike

  // Written by the weapon at every shot.
  float damageAddAmt = 0.0f;  // extra damage of this shot
  float velFactor = 1.0f;     // how hard it was drawn, 0..1
  int objectPoolIndex = 0;
  float visibleDelay = 0.0f;  // seconds before it shows (so it does not flash in the camera)

  // Run-time, read only.
  bool hit = false;
  bool falling = false;  // freed from a dead NPC; lies where it falls

  void InitializeProjectile();
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Reflect(TypeBuilder<ArrowObject>& t);

 private:
  void SetVisible(bool visible);
  float startTime_ = 0.0f;
  float hitTime_ = 0.0f;
  bool shown_ = true;
};

}  // namespace sniper
