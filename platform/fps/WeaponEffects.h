#pragma once
// What a bullet leaves behind: impact effects chosen by the struck surface
// (flesh, water, anything else) with their sound, bullet marks on solid
// surfaces, and tracers along shots. Effect objects come from the scene's
// object pool. Counters record what was drawn.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/physics/RaycastHit.h"

namespace sniper {

class AudioClip;
class Collider;

class WeaponEffects : public Behaviour {
 public:
  bool isActive = true;               // effects are shown (off while the HUD is hidden)
  int defaultImpactPoolIndex = -1;    // pool slots; -1 draws nothing
  int fleshImpactPoolIndex = -1;
  int waterImpactPoolIndex = -1;
  int bulletMarkPoolIndex = -1;
  int tracerPoolIndex = -1;
  std::shared_ptr<AudioClip> defaultImpactSnd;
  std::shared_ptr<AudioClip> fleshImpactSnd;
  std::shared_ptr<AudioClip> waterImpactSnd;
  std::shared_ptr<AudioClip> meleeImpactSnd;
  float impactVolume = 0.8f;
  float markOffset = 0.01f;           // metres off the surface, against flickering
  float tracerLength = 3.0f;          // metres of one tracer streak
  // Drawn so far.
  int impactsDrawn = 0;
  int marksPlaced = 0;
  int tracersDrawn = 0;

  static void Reflect(TypeBuilder<WeaponEffects>& t);

  void ImpactEffects(Collider* hitcol, const Vec3& hitPoint, bool NpcAttack, bool meleeAttack, const Vec3& rayNormal);
  void BulletMarks(const RaycastHit& hit, bool meleeAttack);
  void BulletTracers(const Vec3& direction, const Vec3& position, float tracerDist, float tracerDistSwim, bool isPlayer);
};

}  // namespace sniper
