/*
 * Turns one call to Fire into at most one bullet ray. Fire checks the rate, picks the origin, may
 * shift the aim point sideways for a miss, then walks the ray's hits until a player, an enabled AI
 * or scenery ends the shot. Damage goes out through FPSPlayer::ApplyDamageFrom or AI::ApplyHit,
 * and both paths count in shotsLanded. Fire lights the muzzle flash and stores when it ends;
 * Update puts it out.
 */
#include "platform/fps/NPCAttack.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace sniper {

void NPCAttack::Start() {
  ai_ = GetComponent<AI>();
  if (Renderer* flash = muzzleFlash) flash->SetEnabled(false);
}

void NPCAttack::Update() {
  if (flashOffTime_ >= 0 && Time::time() >= flashOffTime_) {
    if (Renderer* flash = muzzleFlash) flash->SetEnabled(false);
    flashOffTime_ = -1.0f;
  }
}

bool NPCAttack::Fire(const Vec3& point, Transform* targetRoot) {
  float now = Time::time();
  // A refused call changes nothing, so callers may try on every frame. With fireRate 0.6 a shot at
  // 10.0 s allows the next at 10.6 s.
  if (!isActiveAndEnabled() || now < lastFireTime + fireRate) return false;
  lastFireTime = now;
  ++shotsFired;

  Vec3 origin;
  if (Transform* m = muzzle) origin = m->position();
  else if (AI* ai = ai_) origin = ai->EyePosition();
  else origin = transform()->position() + Vec3(0, 1.5f, 0);

  Vec3 aim = point;
  // With accuracy 0.6 a roll of 0.7 misses, while 0.6 or less keeps the aim on the point.
  if (Random::value() > accuracy) {
    // A miss passes beside the target, never through it.
    Vec3 dir = Vector3::Normalized(point - origin);
    Vec3 side = Vector3::Normalized(glm::cross(Vector3::up, dir));
    // For a vertical shot the cross product with up vanishes; a side without length is replaced by
    // world right.
    if (glm::length(side) < 0.5f) side = Vector3::right;
    // The min keeps the bounds in order: a missSpread of 1.5 gives 0.6 to 1.5 m, one of 0.4 gives
    // just 0.4 m.
    float off = Random::Range(std::min(0.6f, missSpread), missSpread);
    if (Random::value() < 0.5f) off = -off;
    aim = point + side * off + Vector3::up * Random::Range(-0.1f, 0.1f);
  }

  if (Renderer* flash = muzzleFlash) {
    flash->SetEnabled(true);
    flashOffTime_ = now + flashTime;
  }
  if (AudioSource* src = fireFx; src && fireSnd) src->PlayOneShot(fireSnd);

  Vec3 dir = aim - origin;
  float len = glm::length(dir);
  // A point at the muzzle gives no direction to divide by; the shot still counts as fired.
  if (len < 1e-4f) return true;
  dir /= len;
  std::vector<RaycastHit> hits = Physics::RaycastAll(origin, dir, range, bulletMask, QueryTriggerInteraction::Ignore);
  Transform* self = transform();
  for (const RaycastHit& hit : hits) {
    Collider* col = hit.collider;
    // The ray starts at the NPC itself, so its own colliders must not stop it.
    if (!col || col->transform()->IsChildOf(self)) continue;
    GameObject* go = col->gameObject();
    if (FPSPlayer* player = go->GetComponentInParent<FPSPlayer>()) {
      player->ApplyDamageFrom(damage, origin);
      ++shotsLanded;
      return true;
    }
    if (AI* other = go->GetComponentInParent<AI>()) {
      if (other->enabled()) {
        NpcHit h;
        h.part = col;
        h.damage = damage;
        h.attackDir = dir;
        h.attackerPos = origin;
        h.attacker = self;
        h.fromRay = true;
        AI::ApplyHit(*other, h);
        ++shotsLanded;
        return true;
      }
      continue;  // a corpse does not stop the bullet
    }
    return true;  // scenery stops it
  }
  return true;
}

void NPCAttack::Reflect(TypeBuilder<NPCAttack>& t) {
  t.Field("damage", &NPCAttack::damage)
      .Field("fireRate", &NPCAttack::fireRate)
      .Field("accuracy", &NPCAttack::accuracy)
      .Field("missSpread", &NPCAttack::missSpread)
      .Field("range", &NPCAttack::range)
      .Field("flashTime", &NPCAttack::flashTime)
      .Field("bulletMask", &NPCAttack::bulletMask)
      .Field("muzzle", &NPCAttack::muzzle)
      .Field("muzzleFlash", &NPCAttack::muzzleFlash)
      .Field("fireFx", &NPCAttack::fireFx)
      .Field("fireSnd", &NPCAttack::fireSnd)
      .Field("lastFireTime", &NPCAttack::lastFireTime)
      .Field("shotsFired", &NPCAttack::shotsFired)
      .Field("shotsLanded", &NPCAttack::shotsLanded);
}

SNIPER_COMPONENT(NPCAttack)

}  // namespace sniper
