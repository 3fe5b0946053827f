/*
 * Turns hit and shot reports into pooled effect objects, sounds and counters. Each of the three
 * entry points stops early when effects are off, takes an object from the current scene's pool and
 * poses it with the shared Facing helper. A slot of -1 or a pool that returns null drops only the
 * visual, so missing setup does not stop the shot.
 */
#include "platform/fps/WeaponEffects.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace sniper {

void WeaponEffects::Reflect(TypeBuilder<WeaponEffects>& t) {
  t.Field("isActive", &WeaponEffects::isActive)
      .Field("defaultImpactPoolIndex", &WeaponEffects::defaultImpactPoolIndex)
      .Field("fleshImpactPoolIndex", &WeaponEffects::fleshImpactPoolIndex)
      .Field("waterImpactPoolIndex", &WeaponEffects::waterImpactPoolIndex)
      .Field("bulletMarkPoolIndex", &WeaponEffects::bulletMarkPoolIndex)
      .Field("tracerPoolIndex", &WeaponEffects::tracerPoolIndex)
      .Field("defaultImpactSnd", &WeaponEffects::defaultImpactSnd)
      .Field("fleshImpactSnd", &WeaponEffects::fleshImpactSnd)
      .Field("waterImpactSnd", &WeaponEffects::waterImpactSnd)
      .Field("meleeImpactSnd", &WeaponEffects::meleeImpactSnd)
      .Field("impactVolume", &WeaponEffects::impactVolume)
      .Field("markOffset", &WeaponEffects::markOffset)
      .Field("tracerLength", &WeaponEffects::tracerLength)
      .Field("impactsDrawn", &WeaponEffects::impactsDrawn)
      .Field("marksPlaced", &WeaponEffects::marksPlaced)
      .Field("tracersDrawn", &WeaponEffects::tracersDrawn);
}
SNIPER_COMPONENT(WeaponEffects)

namespace {

// Facing along `normal`, with any up that is not parallel to it.
Quat Facing(const Vec3& normal) {
  const Vec3 n = Vector3::Normalized(normal);
  // A zero normal has no direction to face, so the effect stays unrotated.
  if (n == Vector3::zero) return Quaternion::Identity();
  // Within about 8 degrees of vertical, world up is nearly parallel to the normal and gives no
  // stable roll. A floor normal of (0, 1, 0) therefore uses forward as its up.
  const Vec3 up = std::fabs(n.y) > 0.99f ? Vector3::forward : Vector3::up;
  return Quaternion::LookRotation(n, up);
}

}  // namespace

void WeaponEffects::ImpactEffects(Collider* hitcol, const Vec3& hitPoint, bool NpcAttack, bool meleeAttack,
                                  const Vec3& rayNormal) {
  if (!isActive || !hitcol) return;
  GameObject* go = hitcol->gameObject();
  int slot = defaultImpactPoolIndex;
  std::shared_ptr<AudioClip> sound = defaultImpactSnd;
  // The tag is read from the collider's own object, not from its root, so each body part needs its
  // own "Flesh" tag.
  if (go->CompareTag("Flesh")) {
    slot = fleshImpactPoolIndex;
    sound = fleshImpactSnd;
  } else if (go->CompareTag("Water")) {
    slot = waterImpactPoolIndex;
    sound = waterImpactSnd;
  }
  // Melee replaces just the sound; the visual still follows the surface. Without a melee clip the
  // surface sound stays.
  if (meleeAttack && meleeImpactSnd) sound = meleeImpactSnd;
  // Counts the impact even when no effect object comes out of the pool, unlike marks and tracers,
  // which count after a successful spawn.
  ++impactsDrawn;
  if (slot >= 0)
    if (GameObject* fx = TarnObjectPool::SpawnPooledObj(slot, hitPoint, Facing(rayNormal)))
      if (ParticleSystem* ps = fx->GetComponentInChildren<ParticleSystem>()) ps->Play();
  if (sound) AudioSource::PlayClipAtPoint(sound, hitPoint, impactVolume);
}

void WeaponEffects::BulletMarks(const RaycastHit& hit, bool meleeAttack) {
  if (!isActive || bulletMarkPoolIndex < 0) return;
  // The mark's forward axis points into the surface, the reverse of an impact effect. On a floor
  // at height 0 with the default offset it sits at 0.01.
  GameObject* mark =
      TarnObjectPool::SpawnPooledObj(bulletMarkPoolIndex, hit.point + hit.normal * markOffset, Facing(-hit.normal));
  if (!mark) return;
  ++marksPlaced;
  // The mark rides on what it marks (doors, bodies).
  if (Transform* on = hit.transform) mark->transform()->SetParent(on, true);
}

void WeaponEffects::BulletTracers(const Vec3& direction, const Vec3& position, float tracerDist, float tracerDistSwim,
                                  bool isPlayer) {
  if (!isActive || tracerPoolIndex < 0) return;
  const Vec3 dir = Vector3::Normalized(direction);
  if (dir == Vector3::zero) return;
  // The direction is normalized first so that tracerDist and tracerLength are true distances. With
  // tracerDist 2 and length 3, the streak runs from 2 to 5 units along the shot.
  const Vec3 start = position + dir * tracerDist;
  GameObject* tracer = TarnObjectPool::SpawnPooledObj(tracerPoolIndex, start, Facing(dir));
  if (!tracer) return;
  ++tracersDrawn;
  if (LineRenderer* line = tracer->GetComponent<LineRenderer>()) {
    // Both points are world positions, so the object's own pose must not be applied to them again.
    line->useWorldSpace = true;
    line->SetPositions({start, start + dir * tracerLength});
  }
}

}  // namespace sniper
