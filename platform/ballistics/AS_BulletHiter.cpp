/*
 * Turns a bullet strike into sound and particles at the impact. Of finds the receiver for a
 * collider, OnBulletHit records the strike and spawns the effect, and a BulletHitEffect added to
 * it later halts its emission. Two timers then run on the effect: the flow time that ends emission
 * and the delayed Destroy that removes the object.
 */
#include "platform/ballistics/AS_BulletHiter.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace sniper {

AS_BulletHiter* AS_BulletHiter::Of(Collider* collider) {
  if (!collider) return nullptr;
  AS_BulletHiter* r = collider->GetComponentInParent<AS_BulletHiter>();
  // A disabled receiver gives null here, with no search further up the parents.
  return r && r->enabled() ? r : nullptr;
}

void AS_BulletHiter::OnBulletHit(const BulletHitPoint& hit) {
  ++hitCount;
  lastHitPoint = hit.endPoint;
  lastHitTime = Time::time();
  if (HitSound) AudioSource::PlayClipAtPoint(HitSound, hit.endPoint, HitSoundVolume);
  // Comes after the counters and the sound, so a hit without a particle still has both; lastEffect
  // then keeps its earlier value.
  if (!HasAction || !HitParticle) return;
  Transform* struck = hit.hitTransform;
  // A zero normal gives no facing, so the effect looks back along the flight instead.
  const Quat facing = Quaternion::LookRotation(hit.normal == Vector3::zero ? -hit.direction : hit.normal);
  GameObject* fx = Instantiate(HitParticle, hit.endPoint, facing, ParticleSticky ? struck : nullptr);
  if (!fx) return;
  auto* flow = fx->AddComponent<BulletHitEffect>();
  flow->flowTime = ParticleParticleFlowLifeTime;
  // A sticky effect with no struck transform has no parent and gets the loose lifetime.
  Object::Destroy(fx, ParticleSticky && struck ? DecayDuration : ParticleLifeTime);
  lastEffect = fx;
}

void AS_BulletHiter::Reflect(TypeBuilder<AS_BulletHiter>& t) {
  t.Field("HitParticle", &AS_BulletHiter::HitParticle)
      .Field("HitSound", &AS_BulletHiter::HitSound)
      .Field("HitSoundVolume", &AS_BulletHiter::HitSoundVolume)
      .Field("ParticleSticky", &AS_BulletHiter::ParticleSticky)
      .Field("ParticleLifeTime", &AS_BulletHiter::ParticleLifeTime)
      .Field("ParticleParticleFlowLifeTime", &AS_BulletHiter::ParticleParticleFlowLifeTime)
      .Field("DecayDuration", &AS_BulletHiter::DecayDuration)
      .Field("HasAction", &AS_BulletHiter::HasAction)
      .Field("RootObject", &AS_BulletHiter::RootObject)
      .Field("hitCount", &AS_BulletHiter::hitCount);
}

SNIPER_COMPONENT(AS_BulletHiter)

void BulletHitEffect::Update() {
  const bool wasFlowing = age < flowTime;
  age += Time::deltaTime();
  // Passes only in the frame that crosses flowTime: with 1.0, an age going from 0.99 to 1.01 stops
  // the systems once.
  if (!wasFlowing || age < flowTime) return;
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) ps->Stop();
}

void BulletHitEffect::Reflect(TypeBuilder<BulletHitEffect>& t) {
  t.Field("flowTime", &BulletHitEffect::flowTime).Field("age", &BulletHitEffect::age);
}

SNIPER_COMPONENT(BulletHitEffect)

}  // namespace sniper
