/*
 * Runs an arrow from launch to its return to the object pool. InitializeProjectile clears what the
 * previous flight left behind and starts the clock that Update reads to reveal the arrow and to
 * recycle it. The first accepted collision passes the damage to whatever was struck, then freezes
 * the arrow and attaches it there until its sticking time runs out.
 */
#include "platform/fps/ArrowObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"
#include "platform/fps/AppleFall.h"
#include "platform/fps/BreakableObject.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/MineExplosion.h"
#include "platform/fps/TarnObjectPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace sniper {

void ArrowObject::InitializeProjectile() {
  hit = false;
  falling = false;
  startTime_ = Time::time();
  transform()->SetParent(nullptr, true);
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->isKinematic = false;
  if (BoxCollider* box = GetComponent<BoxCollider>()) {
    box->isTrigger = false;
    box->ShapeChanged();
  }
  // Hidden until visibleDelay has passed, so it does not flash across the lens.
  SetVisible(false);
}

void ArrowObject::SetVisible(bool visible) {
  shown_ = visible;
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(visible);
}

void ArrowObject::Update() {
  float now = Time::time();
  if (!shown_ && now >= startTime_ + visibleDelay) SetVisible(true);
  // A hit replaces the flight limit with a new one: with lifeTime 10 and stickTime 5, an arrow
  // launched at 0 that hits at 9 goes at 14, not at 10.
  bool expired = hit ? now >= hitTime_ + stickTime : now >= startTime_ + lifeTime;
  if (expired) {
    // Detach first, so the pooled arrow does not stay a child of the object it struck.
    transform()->SetParent(nullptr, true);
    TarnObjectPool::RecyclePooledObj(gameObject());
  }
}

void ArrowObject::OnCollisionEnter(const Collision& collision) {
  if (hit || falling) return;
  Collider* other = collision.collider;
  // Layer 3, for example, passes only if bit 3 (value 8) of hitMask is set. A rejected contact
  // leaves hit false, so the arrow can still strike something else.
  if (!other || !((hitMask >> other->gameObject()->layer()) & 1)) return;
  hit = true;
  hitTime_ = Time::time();
  float total = damage + damageAddAmt;
  GameObject* go = other->gameObject();
  Transform* self = transform();

  // Searches upwards because the collider may belong to a body part below the AI. A disabled AI
  // takes no hit, but the arrow still sticks to it.
  if (AI* ai = go->GetComponentInParent<AI>(); ai && ai->enabled()) {
    NpcHit h;
    h.part = other;
    h.damage = total;
    h.attackDir = self->forward();
    h.attackerPos = self->position() - self->forward();
    h.attacker = self;
    h.isPlayer = true;
    h.fromRay = true;
    AI::ApplyHit(*ai, h);
  } else if (auto* e = go->GetComponent<ExplosiveObject>()) {
    e->ApplyDamage(total);
  } else if (auto* m = go->GetComponent<MineExplosion>()) {
    m->ApplyDamage(total);
  } else if (auto* b = go->GetComponent<BreakableObject>()) {
    b->ApplyDamage(total);
  } else if (auto* a = go->GetComponent<AppleFall>()) {
    a->ApplyDamage(total);
  }

  // Sticks where it struck.
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->isKinematic = true;
    rb->velocity = Vec3(0);
    rb->angularVelocity = Vec3(0);
  }
  if (BoxCollider* box = GetComponent<BoxCollider>()) {
    box->isTrigger = true;
    box->ShapeChanged();
  }
  // The damage above may have doomed the struck object; the arrow then stays unparented where it
  // stopped.
  if (!go->isPendingDestroy()) self->SetParent(other->transform(), true);
}

void ArrowObject::Reflect(TypeBuilder<ArrowObject>& t) {
  t.Field("damage", &ArrowObject::damage)
      .Field("damageAdd", &ArrowObject::damageAdd)
      .Field("stickTime", &ArrowObject::stickTime)
      .Field("lifeTime", &ArrowObject::lifeTime)
      .Field("hitMask", &ArrowObject::hitMask)
      .Field("damageAddAmt", &ArrowObject::damageAddAmt)
      .Field("velFactor", &ArrowObject::velFactor)
      .Field("objectPoolIndex", &ArrowObject::objectPoolIndex)
      .Field("visibleDelay", &ArrowObject::visibleDelay)
      .Field("hit", &ArrowObject::hit)
      .Field("falling", &ArrowObject::falling)
      .Method("InitializeProjectile", &ArrowObject::InitializeProjectile);
}

SNIPER_COMPONENT(ArrowObject)

}  // namespace sniper
