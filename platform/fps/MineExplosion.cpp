/*
 * Sets off one blast, either when the mine is damaged or when a player or an enabled AI enters its
 * trigger. ApplyDamage ignores the amount, so even a weak hit is enough. Both ways end in Explode
 * and differ only in whether the blast is marked as the player's.
 */
#include "platform/fps/MineExplosion.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/AI.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/physics/Collider.h"

namespace sniper {

// A shot sets it off: only the player's weapon shoots destructibles.
void MineExplosion::ApplyDamage(float damage) { Explode(true); }

void MineExplosion::OnTriggerEnter(Collider* other) {
  if (exploded || !other) return;
  GameObject* go = other->gameObject();
  // The collider may sit on a child object, so its owner is looked for up the parents. A disabled
  // AI does not set the mine off.
  bool player = go->GetComponentInParent<FPSPlayer>() != nullptr;
  AI* npc = go->GetComponentInParent<AI>();
  if (player || (npc && npc->enabled())) Explode(false);
}

void MineExplosion::Explode(bool byPlayer) {
  if (exploded) return;
  // Set before the blast, so damage that comes back to this mine from it cannot start a second
  // one.
  exploded = true;
  Blast b;
  b.position = transform()->position();
  b.radius = radius;
  b.damage = explosionDamage;
  b.force = explosionForce;
  b.byPlayer = byPlayer;
  b.source = transform();
  b.effect = explosionEffect;
  b.sound = explosionSound;
  ExplosiveObject::Explode(b);
  Object::Destroy(gameObject());
}

void MineExplosion::Reflect(TypeBuilder<MineExplosion>& t) {
  t.Field("radius", &MineExplosion::radius)
      .Field("explosionDamage", &MineExplosion::explosionDamage)
      .Field("explosionForce", &MineExplosion::explosionForce)
      .Field("explosionEffect", &MineExplosion::explosionEffect)
      .Field("explosionSound", &MineExplosion::explosionSound)
      .Field("exploded", &MineExplosion::exploded)
      .Method("ApplyDamage", &MineExplosion::ApplyDamage);
}

SNIPER_COMPONENT(MineExplosion)

}  // namespace sniper
