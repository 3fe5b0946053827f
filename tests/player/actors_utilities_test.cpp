// The bike rider, the player carrier and the small utilities of levels.
#include "platform/render/Camera.h"
#include "player/ChangePlayerPositin.h"
#include "player/DistanceDrawByLayer.h"
#include "player/EdgeClimbTriggerActivate.h"
#include "player/InvisiblePlayer.h"
#include "player/PlayerDeath.h"
#include "player/destroyAfter.h"
#include "tests/player/actors_fixture.h"

namespace sniper::test {
namespace {

using UtilityTest = ActorsTest;

// Layer 10 takes roomPropsDis, set to 40 here, while the 150 of layer 11 comes from the component
// itself. The other thirty layers read back the camera's far plane, 800.
TEST_F(UtilityTest, OnlyRoomLayersGetADrawDistanceEveryOtherLayerDrawsToTheFarPlane) {
  GameObject* go = Make("Main Camera");
  auto* cam = go->AddComponent<Camera>();
  cam->farClipPlane = 800;
  // Layer 3 is expected to read 800 afterwards, so a component that wrote only its own two layers
  // would fail.
  cam->layerCullDistances[3] = 25;  // whatever the scene had is replaced
  auto* d = go->AddComponent<DistanceDrawByLayer>();
  d->roomPropsDis = 40;
  Frames(1);
  ASSERT_EQ(cam->layerCullDistances.size(), 32u);
  for (int layer = 0; layer < 32; ++layer) {
    const float expected = layer == 10 ? 40.0f : layer == 11 ? 150.0f : 800.0f;
    EXPECT_EQ(cam->CullDistance(layer), expected) << layer;
  }
}

TEST_F(UtilityTest, DestroyAfterCountsGameTimeAndRemovesItsObject) {
  GameObject* go = Make("Smoke");
  go->AddComponent<destroyAfter>()->destroyTime = 1.0f;
  // The object is destroyed during the test, so it is watched through a Ref and the raw pointer is
  // not used again.
  Ref<GameObject> ref(go);
  Time::SetTimeScale(0.0f);
  // At time scale 0 these frames add nothing to the count. The object then lives through 0.9 s and
  // is gone at 1.05 s, past its limit of 1.
  Frames(120);
  Time::SetTimeScale(1.0f);
  Advance(0.9);
  EXPECT_NE(ref.Get(), nullptr);
  Advance(0.15);
  EXPECT_EQ(ref.Get(), nullptr);
}

// A rider with 30 hit points, the bike it rides and an inactive wreck. Both tests end in the same
// swap and differ only in what starts it.
class RiderTest : public ActorsTest {
 protected:
  void SetUp() override {
    ActorsTest::SetUp();
    rider = MakeNpc("Rider", 30);
    death = rider.go->AddComponent<PlayerDeath>();
    bike = Make("Bike");
    // The quarter turn points the bike along world x. That lets ExpectSwapped tell a push along
    // world z from one along the bike's own forward, and shows that the wreck copies the rotation
    // too.
    bike->transform()->SetPositionAndRotation(Vec3(5, 0, 8), Quaternion::Euler(0, 90, 0));
    wreck = Make("Wreck");
    wreck->SetActive(false);
    wreck->AddComponent<BoxCollider>()->size = Vec3(1, 1, 2);
    auto* body = wreck->AddComponent<Rigidbody>();
    // Without this the wreck would start to fall, and its speed and place would no longer come
    // from the push alone.
    body->useGravity = false;
    death->ActiveBike = bike;
    death->DeathBike = wreck;
    rider.go->SetActive(true);
    Frames(1);
  }
  // Call it right after the swap: the wreck is already moving, and its place may differ from the
  // bike's by only 0.05.
  void ExpectSwapped() {
    EXPECT_FALSE(rider.go->activeSelf());
    EXPECT_FALSE(bike->activeSelf());
    EXPECT_TRUE(wreck->activeSelf());
    EXPECT_NEAR(glm::length(wreck->transform()->position() - Vec3(5, 0, 8)), 0.0f, 0.05f);
    EXPECT_NEAR(wreck->transform()->forward().x, 1.0f, 1e-3f);
    // Pushed along world forward, not its own.
    const Vec3 v = wreck->GetComponent<Rigidbody>()->velocity;
    EXPECT_GT(v.z, 0.1f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  }
  Npc rider;
  PlayerDeath* death = nullptr;
  GameObject* bike = nullptr;
  GameObject* wreck = nullptr;
};

TEST_F(RiderTest, TheRidersDeathSwapsTheBikeForItsWreckATenthOfASecondLater) {
  // Leaves the rider 1 hit point. The 0.3 s that follow are longer than the swap delay, so a swap
  // started by a mere wound would show.
  Hit(rider, 29);
  Advance(0.3);
  EXPECT_TRUE(bike->activeSelf());
  rider.cd->hitPoints = 0;  // however it died
  Frames(1);
  // The component reports itself active as soon as it sees the death, while the bike stays until
  // the tenth of a second is over.
  EXPECT_TRUE(death->isActive());
  Advance(0.05);
  EXPECT_TRUE(bike->activeSelf());
  Advance(0.1);
  ExpectSwapped();
}

TEST_F(RiderTest, DoChangesSwapsWithoutADeath) {
  // The direct call goes through the same short delay, so time must pass before the swap can be
  // checked.
  death->DoChanges();
  Advance(0.15);
  ExpectSwapped();
  EXPECT_GT(rider.cd->hitPoints, 0.0f);
}

TEST_F(UtilityTest, TheCarrierTakesThePlayerAlongAndKeepsItActive) {
  GameObject* lift = Make("Lift");
  lift->transform()->SetPosition(Vec3(0, 10, 0));
  GameObject* player = Make("Player");
  player->transform()->SetPosition(Vec3(1, 11, 0));
  GameObject* cam = Make("PlayerCamera");
  auto* carrier = lift->AddComponent<ChangePlayerPositin>();
  carrier->Player = player->transform();
  carrier->PlayerCamera = cam->transform();
  Frames(1);
  EXPECT_EQ(player->transform()->parent(), lift->transform());
  EXPECT_EQ(cam->transform()->parent(), lift->transform());
  lift->transform()->SetPosition(Vec3(0, 20, 0));
  // No frame is needed: as a child the player keeps its offset of 1 above the lift, so moving the
  // lift from 10 to 20 takes it from 11 to 21.
  EXPECT_NEAR(player->transform()->position().y, 21.0f, 1e-4f);
  player->SetActive(false);
  Frames(1);
  EXPECT_TRUE(player->activeSelf());
}

// The collider that enters is an untagged child. The log line shows the tag of its root, which is
// where the rig carries "Player".
TEST_F(UtilityTest, EnteringTheEdgeTriggerArmsTheClimbTriggerAndThePassageIsLogged) {
  BoxCollider* edge = MakeTrigger("Edge", Vec3(0, 0, 0));
  BoxCollider* climb = MakeTrigger("Climb", Vec3(0, 5, 0));
  climb->SetEnabled(false);
  edge->gameObject()->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climb;
  BoxCollider* watch = MakeTrigger("Watch", Vec3(20, 0, 0));
  watch->gameObject()->AddComponent<InvisiblePlayer>();

  GameObject* rig = Make("Rig");
  rig->SetTag("Player");
  GameObject* feet = MakeMover("Feet", "Untagged");
  feet->transform()->SetParent(rig->transform(), true);
  Enter(feet, edge);
  EXPECT_TRUE(climb->enabled());

  Enter(feet, watch);
  feet->transform()->SetPosition(Vec3(0, 50, 0));
  // The log is read after both the entry and the exit, so this test does not tell which of them
  // writes the line.
  Advance(0.05);
  EXPECT_TRUE(log->Contains("other.transform.root.tag Player"));
}

}  // namespace
}  // namespace sniper::test
