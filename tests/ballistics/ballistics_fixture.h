#pragma once
// A firing range built in code: walls and marked targets on a physics world,
// a bullet description, and a recorder for the three bullet-time events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ballistics/BallisticBullet.h"
#include "platform/ballistics/BallisticsSystem.h"
#include "platform/ballistics/BulletProperties.h"
#include "platform/ballistics/BulletTimeTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// What the package raised, in order.
struct EventLog {
  std::vector<std::string> events;  // "started", "hit", "ended"
  std::vector<BulletHitPoint> hits;
  Transform* startedTarget = nullptr;
  std::vector<Vec3> startedPath;
  float startedDistance = -1;

  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
};

class BallisticsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PhysicsSystem::Get();
    propsObj = Make("Bullet");
    props = propsObj->AddComponent<BulletProperties>();
    listener = Make("Listener");
    BallisticsSystem& sys = BallisticsSystem::Get();
    sys.bulletTimeStarted.Add(listener, [this](Transform*, Transform* target, const std::vector<Vec3>& path, float d) {
      rec.events.push_back("started");
      rec.startedTarget = target;
      rec.startedPath = path;
      rec.startedDistance = d;
    });
    sys.anyHit.Add(listener, [this](const BulletHitPoint& p) {
      rec.events.push_back("hit");
      rec.hits.push_back(p);
    });
    sys.bulletTimeEnded.Add(listener, [this] { rec.events.push_back("ended"); });
  }

  // A box of `size` at `position`; `marked` makes it a bullet-time target.
  GameObject* Box(const std::string& name, Vec3 position, Vec3 size, bool marked) {
    GameObject* go = Make(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    if (marked) go->AddComponent<BulletTimeTarget>();
    return go;
  }

  // A muzzle at `from` looking at `at`.
  Transform* Muzzle(Vec3 from, Vec3 at) {
    GameObject* go = Make("Muzzle");
    go->transform()->SetPosition(from);
    go->transform()->LookAt(at);
    return go->transform();
  }

  BallisticBullet* Fire(Transform* muzzle) {
    return BallisticsSystem::Get().FireBallisticBullet(props, muzzle, nullptr);
  }

  // Frames until the bullet has struck (or `maxFrames` pass).
  void FlyUntilStruck(BallisticBullet* b, int maxFrames = 600) {
    Ref<BallisticBullet> ref(b);
    for (int i = 0; i < maxFrames && ref.Get() && !ref->hasHit; ++i) Frames(1);
  }

  GameObject* propsObj = nullptr;
  BulletProperties* props = nullptr;
  GameObject* listener = nullptr;
  EventLog rec;
};

}  // namespace sniper::test
