/*
 * Times a pooled grenade from activation to blast: OnEnable notes the game time, Update compares
 * the time passed with the fuse, and Explode fills a Blast, hands it to ExplosiveObject and gives
 * the object back to the pool.
 */
#include "platform/fps/GrenadeObject.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/TarnObjectPool.h"

namespace sniper {

// A pooled grenade comes back with its old state. With the old start time it could go off at once,
// and with exploded still set it would never go off.
void GrenadeObject::OnEnable() {
  armedAt_ = Time::time();
  exploded = false;
}

void GrenadeObject::Update() {
  // The fuse is read every tick: the weapon writes it just after the throw.
  if (!exploded && Time::time() - armedAt_ >= fuseTimeAmt) Explode();
}

void GrenadeObject::Explode() {
  if (exploded) return;
  exploded = true;
  Blast b;
  b.position = transform()->position();
  b.radius = radius;
  b.damage = explosionDamage;
  b.force = explosionForce;
  b.byPlayer = thrownByPlayer;
  b.source = transform();
  b.effect = explosionEffect;
  b.sound = explosionSound;
  ExplosiveObject::Explode(b);
  // Recycling comes last, since the blast is given this object's transform as its source.
  TarnObjectPool::RecyclePooledObj(gameObject());
}

void GrenadeObject::Reflect(TypeBuilder<GrenadeObject>& t) {
  t.Field("fuseTimeAmt", &GrenadeObject::fuseTimeAmt)
      .Field("radius", &GrenadeObject::radius)
      .Field("explosionDamage", &GrenadeObject::explosionDamage)
      .Field("explosionForce", &GrenadeObject::explosionForce)
      .Field("thrownByPlayer", &GrenadeObject::thrownByPlayer)
      .Field("objectPoolIndex", &GrenadeObject::objectPoolIndex)
      .Field("explosionEffect", &GrenadeObject::explosionEffect)
      .Field("explosionSound", &GrenadeObject::explosionSound)
      .Field("exploded", &GrenadeObject::exploded)
      .Method("Explode", &GrenadeObject::Explode);
}

SNIPER_COMPONENT(GrenadeObject)

}  // namespace sniper
