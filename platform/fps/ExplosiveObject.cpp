/*
 * Applies a blast to what lies in its radius, and runs the object that sets one off when its hit
 * points or its fuse run out. Explode deals with bodies, players and destructibles as it meets
 * their colliders, but gathers NPCs for a second pass. Another ExplosiveObject in range only gets
 * a fuse, which its own Update later turns into Detonate, so such a chain spreads over time
 * instead of through nested calls.
 */
#include "platform/fps/ExplosiveObject.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/AppleFall.h"
#include "platform/fps/BreakableObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/MineExplosion.h"
#include "platform/fps/PlayAudioAtPos.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace sniper {

// Linear falloff: 200 damage with a radius of 7 gives 100 at 3.5 m and 0 from 7 m on. The first
// test also keeps a zero radius out of the division.
float ExplosiveObject::DamageAt(const Blast& blast, float distance) {
  if (blast.radius <= 0.0f || distance >= blast.radius) return 0.0f;
  return blast.damage * (1.0f - std::max(0.0f, distance) / blast.radius);
}

int ExplosiveObject::Explode(const Blast& blast) {
  if (blast.effect) Instantiate(blast.effect, blast.position, Quaternion::Identity());
  if (blast.sound) PlayAudioAtPos::PlayClipAt(blast.sound, blast.position, 1.0f);

  std::vector<Collider*> cols =
      Physics::OverlapSphere(blast.position, blast.radius, Physics::AllLayers, QueryTriggerInteraction::Collide);

  // Each body, NPC, player and destructible is reached once, by its nearest collider.
  struct NpcEntry {
    Collider* part;
    float distance;
  };
  std::map<Object*, NpcEntry> npcs;
  std::vector<Object*> done;
  // True only the first time an object is passed, and it records the object as it answers. It
  // therefore stands last in each condition, so that nothing is marked as done unless the other
  // tests hold.
  auto once = [&done](Object* o) {
    if (std::find(done.begin(), done.end(), o) != done.end()) return false;
    done.push_back(o);
    return true;
  };
  int damaged = 0;
  float now = Time::time();

  for (Collider* c : cols) {
    if (!c) continue;
    Transform* ct = c->transform();
    // Leaves out the exploding object's own colliders, those of its children included.
    if (blast.source && ct->IsChildOf(blast.source)) continue;
    float dist = Vector3::Distance(blast.position, c->ClosestPoint(blast.position));
    float dmg = DamageAt(blast, dist);
    float falloff = 1.0f - std::min(1.0f, dist / blast.radius);
    GameObject* go = c->gameObject();

    // There is no continue after the push: a loose body can also be an NPC, a player or a
    // destructible, and still has to reach the tests below.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic && once(rb)) {
      Vec3 away = Vector3::Normalized(rb->worldCenterOfMass() - blast.position);
      // A normalised vector has length 1, so less than 0.5 means there was no direction to take,
      // as with a body centred on the blast. It is thrown straight up instead.
      if (glm::length(away) < 0.5f) away = Vector3::up;
      rb->AddForce((away + Vec3(0, 0.3f, 0)) * blast.force * falloff, ForceMode::Impulse);
    }
    if (AI* ai = go->GetComponentInParent<AI>(); ai && ai->enabled()) {
      auto it = npcs.find(ai);
      // Keeps the nearest part only: with colliders at 3 m and 2 m the one at 2 m stays, and a
      // default blast then deals 200 * (1 - 2/7), about 143, once instead of once per part.
      if (it == npcs.end() || dist < it->second.distance) npcs[ai] = NpcEntry{c, dist};
      continue;
    }
    if (FPSPlayer* p = go->GetComponentInParent<FPSPlayer>(); p && once(p)) {
      if (dmg > 0) {
        p->ApplyDamage(dmg);
        ++damaged;
      }
      continue;
    }
    if (dmg <= 0) continue;
    if (auto* e = go->GetComponent<ExplosiveObject>(); e && once(e)) {
      // Caught in the blast: goes off a moment later, on the same account.
      if (!e->detonated && e->fuseAt_ < 0) {
        // A negative fuseAt_ means unlit. A fuse that already burns keeps its time and its owner
        // when a second blast reaches it.
        e->fuseAt_ = now + e->chainDelay;
        e->byPlayer_ = blast.byPlayer;
      }
      ++damaged;
    } else if (auto* m = go->GetComponent<MineExplosion>(); m && once(m)) {
      if (!m->exploded) m->Explode(blast.byPlayer);
      ++damaged;
    } else if (auto* b = go->GetComponent<BreakableObject>(); b && once(b)) {
      b->ApplyDamage(dmg);
      ++damaged;
    }
    // Stands outside the chain above, so it is tested even when one of those branches has matched.
    if (auto* a = go->GetComponent<AppleFall>(); a && once(a)) a->ApplyDamage(dmg);
  }

  for (auto& [obj, entry] : npcs) {
    AI* ai = static_cast<AI*>(obj);
    float dmg = DamageAt(blast, entry.distance);
    // Tested again because an earlier step of this same blast may have disabled the NPC since it
    // was gathered.
    if (dmg <= 0 || !ai->enabled()) continue;
    NpcHit h;
    h.part = entry.part;
    h.damage = dmg;
    h.attackDir = Vector3::Normalized(ai->transform()->position() - blast.position);
    h.attackerPos = blast.position;
    h.attacker = blast.source;
    h.isPlayer = blast.byPlayer;
    h.isExplosion = true;
    AI::ApplyHit(*ai, h);
    ++damaged;
  }
  return damaged;
}

void ExplosiveObject::ApplyDamage(float damage) {
  if (detonated) return;
  hitPoints -= damage;
  // Only the player's weapon shoots destructibles.
  if (hitPoints <= 0.0f) {
    byPlayer_ = true;
    Detonate();
  }
}

void ExplosiveObject::Update() {
  // Chained explosions end up here: a fuse lit at 10 s with the default delay goes off in the
  // first Update at or after 10.2 s.
  if (fuseAt_ >= 0 && Time::time() >= fuseAt_) Detonate();
}

void ExplosiveObject::Detonate() {
  if (detonated) return;
  // Marked before the blast, so one that it triggers in turn cannot light this object's fuse
  // again.
  detonated = true;
  fuseAt_ = -1.0f;
  Blast b;
  b.position = transform()->position();
  b.radius = radius;
  b.damage = explosionDamage;
  b.force = explosionForce;
  b.byPlayer = byPlayer_;
  b.source = transform();
  b.effect = explosionEffect;
  b.sound = explosionSound;
  Explode(b);
  Object::Destroy(gameObject());
}

void ExplosiveObject::Reflect(TypeBuilder<ExplosiveObject>& t) {
  t.Field("hitPoints", &ExplosiveObject::hitPoints)
      .Field("radius", &ExplosiveObject::radius)
      .Field("explosionDamage", &ExplosiveObject::explosionDamage)
      .Field("explosionForce", &ExplosiveObject::explosionForce)
      .Field("chainDelay", &ExplosiveObject::chainDelay)
      .Field("explosionEffect", &ExplosiveObject::explosionEffect)
      .Field("explosionSound", &ExplosiveObject::explosionSound)
      .Field("detonated", &ExplosiveObject::detonated)
      .Method("ApplyDamage", &ExplosiveObject::ApplyDamage)
      .Method("Detonate", &ExplosiveObject::Detonate);
}

SNIPER_COMPONENT(ExplosiveObject)

}  // namespace sniper
