// The HUD pieces that hang on characters and so need the damage model and
// the bullet-time coordinator: the two enemy markers and the health bars.
#include "levels/ArrowIndicat.h"
#include "levels/ArrowIndicator.h"
#include "levels/LookAtEnemyHealth.h"
#include "platform/render/Camera.h"
#include "platform/services/OffScreenIndicator.h"
#include "platform/ui/Canvas.h"
#include "player/BulletTimeManager.h"
#include "tests/player/actors_fixture.h"

namespace sniper::test {
namespace {

// Both marker types are tested against one scene: a tagged main camera and a HUD whose manager
// tracks the markers. Every test gets a fresh manager, so the tracked counts start from nothing.
class EnemyMarkerTest : public ActorsTest {
 protected:
  void SetUp() override {
    ActorsTest::SetUp();
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* hud = Make("HUD");
    hud->AddComponent<Canvas>();
    manager = hud->AddComponent<OffScreenIndicator>();
    manager->indicators.resize(1);
    cube = Make("MarkerTemplate");
  }
  // A template because the two marker types are separate classes that share these field names.
  // Call it while the NPC is still inactive, so the links are set before the marker starts.
  template <typename M>
  M* Mark(Npc& n, int id) {
    auto* m = n.go->AddComponent<M>();
    m->offScreenArrow = manager;
    m->cube = cube;
    m->playerId = id;
    return m;
  }
  OffScreenIndicator* manager = nullptr;
  GameObject* cube = nullptr;
};

TEST_F(EnemyMarkerTest, TheFirstTickMarkerGoesAtTwoHitPointsTheActivationMarkerAtZero) {
  Npc n = MakeNpc("Enemy", 10);
  n.go->transform()->SetPosition(Vec3(0, 0, 40));
  auto* early = Mark<ArrowIndicat>(n, 1);
  auto* late = Mark<ArrowIndicator>(n, 2);
  n.go->SetActive(true);
  Frames(1);
  // Held as Ref, which reads null once the object is destroyed; a raw pointer would dangle in the
  // later checks.
  Ref<GameObject> earlyMarker = early->playerCube, lateMarker = late->playerCube;
  ASSERT_TRUE(earlyMarker.Get() && lateMarker.Get());
  EXPECT_EQ(earlyMarker->name(), "Player1");
  // The marker floats three units above its enemy: (0, 0, 40) gives (0, 3, 40).
  EXPECT_EQ(lateMarker->transform()->position(), Vec3(0, 3, 40));

  Hit(n, 8);  // 10 -> 2
  Frames(2);
  EXPECT_EQ(earlyMarker.Get(), nullptr);
  ASSERT_NE(lateMarker.Get(), nullptr);
  EXPECT_TRUE(manager->HasIndicator(lateMarker->transform()));
  // Two markers were made and one is left, so removing a marker also takes it off the manager's
  // list.
  EXPECT_EQ(manager->tracked().size(), 1u);

  // Written directly, not through Hit, so the removal is shown to follow from the hit points
  // alone.
  n.cd->hitPoints = 0;
  Frames(2);
  EXPECT_EQ(lateMarker.Get(), nullptr);
  EXPECT_TRUE(manager->tracked().empty());
}

TEST_F(EnemyMarkerTest, ActivatedTwiceTheEnemyHasTwoMarkersAndOnlyTheLastIsFollowedAndRemoved) {
  Npc n = MakeNpc("Enemy", 10);
  auto* marker = Mark<ArrowIndicator>(n, 3);
  n.go->SetActive(true);
  Frames(1);
  Ref<GameObject> first = marker->playerCube;
  n.go->SetActive(false);
  n.go->SetActive(true);
  // No frame has run since the reactivation, so the new marker is made within SetActive itself. It
  // replaces the first in playerCube, and the component loses its hold on the old one.
  Ref<GameObject> second = marker->playerCube;
  ASSERT_NE(first.Get(), second.Get());
  EXPECT_EQ(manager->tracked().size(), 2u);

  n.go->transform()->SetPosition(Vec3(5, 0, 5));
  n.cd->hitPoints = 0;
  Frames(2);
  EXPECT_EQ(second.Get(), nullptr);
  ASSERT_NE(first.Get(), nullptr);  // left where it was, still tracked
  EXPECT_EQ(first->transform()->position(), Vec3(0, 3, 0));
  EXPECT_TRUE(manager->HasIndicator(first->transform()));
}

TEST_F(EnemyMarkerTest, HealthBarsJoinTheBulletTimeListSoTheyCanBeHidden) {
  GameObject* coordinator = Make("BulletTime");
  coordinator->AddComponent<BulletTimeManager>();
  // The coordinator is made before the bar, because the bar finds its list through this static
  // instance.
  ASSERT_NE(BulletTimeManager::instance.Get(), nullptr);
  GameObject* bar = Make("HealthBar");
  bar->AddComponent<LookAtEnemyHealth>();
  Frames(1);
  const auto& bars = BulletTimeManager::instance->EnemyHealthBars;
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.back().Get(), bar);
  // Without an in-game screen there is no one to face: logged, and the bar stays put.
  EXPECT_TRUE(log->ContainsSubstring("HealthBar"));
}

}  // namespace
}  // namespace sniper::test
