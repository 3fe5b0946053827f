#pragma once
// The ballistics package of one engine: the bullet description in use, the
// firing of ballistic bullets, the three bullet-time events and the wind
// sources. Reach it with BallisticsSystem::Get(), which adds it when absent.
//
//   bulletTimeStarted(bullet, hitTarget, bulletPath, totalDistance)
//       a bullet-time bullet left the gun with a marked target on its path
//   anyHit(hit point)     any ballistic bullet struck something
//   bulletTimeEnded()     the bullet time of that bullet is over
#include <functional>
#include <string>
#include <vector>

#include "platform/ballistics/BallisticsEvent.h"
#include "platform/ballistics/BulletHitPoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sniper {

class BallisticBullet;
class BulletProperties;

class BallisticsSystem : public EngineSystem {
 public:
  const char* SystemName() const override { return "Ballistics"; }
  static constexpr SystemSlot kSlot = SystemSlot::Ballistics;
  SystemSlot Slot() const override { return kSlot; }
  static BallisticsSystem& Get();
  // The system of the current engine, or null (no engine, or none added yet).
  static BallisticsSystem* Find();

  BallisticsEvent<Transform*, Transform*, const std::vector<Vec3>&, float> bulletTimeStarted;
  BallisticsEvent<const BulletHitPoint&> anyHit;
  BallisticsEvent<> bulletTimeEnded;

  // The bullet description used when a shot names none.
  void ActivateBullet(BulletProperties* properties);
  BulletProperties* activeBullet() const;

  // Fires a ballistic bullet from `from` along its forward axis. The
  // description falls back to the active one; `bulletTimeObject` is the
  // visible bullet moved along the flight (one is made when it is null).
  // The bullet runs bullet time unless another bullet-time bullet is still
  // going. Returns null (and logs why) when it cannot fly.
  BallisticBullet* FireBallisticBullet(BulletProperties* properties, Transform* from, Transform* bulletTimeObject);

  // The bullet whose bullet time is running, or null.
  BallisticBullet* bulletTimeBullet() const;
  void ClearBulletTimeBullet(BallisticBullet* bullet);

  // Wind: the most recently added live source wins; zero without one.
  int AddWindSource(Object* owner, std::function<Vec3()> wind);
  void RemoveWindSource(int id);
  Vec3 Wind() const;

 private:
  struct WindSource {
    int id;
    ObjectId owner;
    std::function<Vec3()> wind;
  };
  Ref<BulletProperties> active_;
  Ref<BallisticBullet> bulletTimeBullet_;
  std::vector<WindSource> wind_;
  int lastWindId_ = 0;
};

}  // namespace sniper
