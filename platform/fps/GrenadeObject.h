#pragma once
// A thrown grenade: goes off fuseTimeAmt seconds (scaled) after it was
// thrown, with the explosives' blast, and returns to its pool (inactive).
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;
class Prefab;

class GrenadeObject : public Behaviour {
 public:
  float fuseTimeAmt = 3.0f;       // seconds until it goes off; written by the weapon at the throw
  float radius = 8.0f;            // metres
  float explosionDamage = 200.0f; // hit points at the centre
  float explosionForce = 25.0f;   // newton-seconds at the centre
  bool thrownByPlayer = true;
  int objectPoolIndex = 0;
  std::shared_ptr<Prefab> explosionEffect;
  std::shared_ptr<AudioClip> explosionSound;

  // Run-time, read only.
  bool exploded = false;

  void OnEnable() override;
  void Update() override;
  void Explode();

  static void Reflect(TypeBuilder<GrenadeObject>& t);

 private:
  float armedAt_ = 0.0f;
};

}  // namespace sniper
