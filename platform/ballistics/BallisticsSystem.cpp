/*
 * Turns a shot request into a flying bullet and holds what shots share: the active description,
 * the single bullet-time slot and the wind sources. FireBallisticBullet picks and validates a
 * description, claims the slot if it is free and hands over to Launch. The bullet reads Wind as it
 * flies and gives the slot back through ClearBulletTimeBullet.
 */
#include "platform/ballistics/BallisticsSystem.h"

#include "platform/ballistics/BallisticBullet.h"
#include "platform/ballistics/BulletProperties.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sniper {

const char* BulletHitTypeName(BulletHitType type) {
  switch (type) {
    case BulletHitType::Surface: return "Surface";
    case BulletHitType::Target: return "Target";
  }
  // Reached only by a value outside the enum.
  return "Surface";
}

BallisticsSystem& BallisticsSystem::Get() {
  Engine& e = Engine::Get();
  if (BallisticsSystem* s = e.GetSystem<BallisticsSystem>()) return *s;
  return *e.AddSystem<BallisticsSystem>();
}

BallisticsSystem* BallisticsSystem::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<BallisticsSystem>() : nullptr;
}

// A null description is refused and the previous one stays active.
void BallisticsSystem::ActivateBullet(BulletProperties* properties) {
  if (!properties) {
    Log::Warning("Ballistics: no bullet description to activate");
    return;
  }
  active_ = properties;
}

BallisticBullet* BallisticsSystem::FireBallisticBullet(BulletProperties* properties, Transform* from,
                                                       Transform* bulletTimeObject) {
  if (!properties) properties = active_;
  if (!properties) {
    Log::Error("Ballistics: a bullet was fired without a bullet description; nothing flies");
    return nullptr;
  }
  if (!from) {
    Log::Error("Ballistics: a bullet was fired without a transform to fire from; nothing flies");
    return nullptr;
  }
  const std::string bad = properties->Validate();
  if (!bad.empty()) {
    Log::Error("Ballistics: bullet description '" + properties->gameObject()->Path() + "': " + bad +
               "; nothing flies");
    return nullptr;
  }
  // The slot also counts as free once its bullet has been destroyed.
  const bool bulletTime = bulletTimeBullet_.Get() == nullptr;
  GameObject* go = GameObject::Create(bulletTime ? "BulletTimeBullet" : "BallisticBullet");
  auto* bullet = go->AddComponent<BallisticBullet>();
  // Claimed before Launch, because Launch gives the slot up when no marked target is on the path;
  // claiming it afterwards would undo that. A shot fired from a start handler also finds it taken.
  if (bulletTime) bulletTimeBullet_ = bullet;
  bullet->Launch(BulletFlight::From(*properties), from->position(), from->forward(), bulletTimeObject, bulletTime);
  return bullet;
}

BulletProperties* BallisticsSystem::activeBullet() const { return active_; }

BallisticBullet* BallisticsSystem::bulletTimeBullet() const { return bulletTimeBullet_; }

// Does nothing for a bullet that doesn't hold the slot, so a plain bullet's Finish can't end
// another's bullet time.
void BallisticsSystem::ClearBulletTimeBullet(BallisticBullet* bullet) {
  if (bulletTimeBullet_.Get() == bullet) bulletTimeBullet_ = nullptr;
}

int BallisticsSystem::AddWindSource(Object* owner, std::function<Vec3()> wind) {
  const int id = ++lastWindId_;
  wind_.push_back(WindSource{id, owner ? owner->id() : ObjectId{}, std::move(wind)});
  return id;
}

void BallisticsSystem::RemoveWindSource(int id) {
  std::erase_if(wind_, [id](const WindSource& w) { return w.id == id; });
}

// Searches from the newest source back. If A and then B were added, B wins, and A takes over once
// B's owner is destroyed. Owner index 0 marks a source added without an owner, which counts as
// live until removed.
Vec3 BallisticsSystem::Wind() const {
  for (auto it = wind_.rbegin(); it != wind_.rend(); ++it)
    if (it->owner.index == 0 || ObjectTable::Lookup(it->owner)) return it->wind();
  return Vector3::zero;
}

}  // namespace sniper
