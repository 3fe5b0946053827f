// The explosive's off-screen marker and the health bar that faces the player.
#include <gtest/gtest.h>

#include "levels/Indicator.h"
#include "levels/LookAtEnemyHealth.h"
#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/render/Camera.h"
#include "platform/services/OffScreenIndicator.h"
#include "platform/ui/Canvas.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

// Checks two widgets that follow another object each frame: a marker tracked by the off-screen
// indicator manager, and a health bar that turns towards the player. SetUp provides what they lean
// on, namely a tagged main camera, a canvas with the manager and a template for the marker. The
// static UIController::instence is cleared first, because a static pointer outlives the test that
// set it. Tests then move the objects, run a frame and read the result, since the widgets react
// during a frame and not at the moment of the change.
class MarkerWidgetTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    UIController::instence = nullptr;
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* hud = Make("HUD");
    hud->AddComponent<Canvas>();
    manager = hud->AddComponent<OffScreenIndicator>();
    // Two entries make indicatorId 1, used below, the last valid index.
    manager->indicators.resize(2);
    cube = Make("MarkerTemplate");
  }
  OffScreenIndicator* manager = nullptr;
  GameObject* cube = nullptr;
};

TEST_F(MarkerWidgetTest, AnExplosivesMarkerFollowsItUntilItsHitPointsAreDownToTwo) {
  GameObject* barrel = Make("Barrel");
  barrel->transform()->SetPosition(Vec3(4, 0, 30));
  // Inactive while the fields are filled in, so the marker starts with its explosive, manager and
  // ids already set.
  barrel->SetActive(false);
  auto* explosive = barrel->AddComponent<ExplosiveObject>();
  explosive->hitPoints = 20;
  auto* marker = barrel->AddComponent<Indicator>();
  marker->Parent = explosive;
  marker->offScreenArrow = manager;
  marker->cube = cube;
  marker->playerId = 7;
  marker->indicatorId = 1;
  marker->Hight = 5;
  barrel->SetActive(true);
  Frames(1);

  GameObject* live = marker->playerCube;
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->name(), "Player7");
  EXPECT_EQ(manager->Find(live->transform())->style, 1);
  // The marker sits Hight above the barrel: y 1 + 5 = 6, with x and z copied.
  barrel->transform()->SetPosition(Vec3(-6, 1, 20));
  Frames(1);
  EXPECT_EQ(live->transform()->position(), Vec3(-6, 6, 20));

  // 20 - 17 = 3 is the lowest value that still keeps the marker. The log is checked here as well,
  // so that the line found after the next hit must come from the removal.
  explosive->ApplyDamage(17);  // 3 left
  Frames(1);
  EXPECT_TRUE(manager->HasIndicator(live->transform()));
  EXPECT_FALSE(log->Contains("Indicator"));
  explosive->ApplyDamage(1);  // 2 left
  // Taken before the frame that destroys the marker: the raw pointer would dangle afterwards,
  // while the Ref then yields null.
  Ref<GameObject> gone(live);
  Frames(1);
  EXPECT_EQ(gone.Get(), nullptr);
  EXPECT_TRUE(manager->tracked().empty());
  EXPECT_TRUE(log->Contains("Indicator"));
}

TEST_F(MarkerWidgetTest, TheHealthBarTurnsAboutTheVerticalToFaceThePlayer) {
  GameObject* playerObj = Make("Player");
  playerObj->transform()->SetPosition(Vec3(10, 0, 0));
  auto* player = playerObj->AddComponent<FPSPlayer>();
  GameObject* ui = Make("UI");
  ui->SetActive(false);
  // The bar is given no player of its own; the controller is what holds one here, and it gets it
  // before it is activated.
  ui->AddComponent<UIController>()->player = player;
  ui->SetActive(true);

  GameObject* bar = Make("HealthBar");
  bar->transform()->SetPosition(Vec3(0, 2, 0));
  bar->AddComponent<LookAtEnemyHealth>();
  Frames(1);
  // Aimed straight at the player, from (0, 2, 0) to (10, 0, 0), the bar would have a y of about
  // -0.2. Zero shows that the height difference is dropped.
  Vec3 f = bar->transform()->forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
  EXPECT_NEAR(f.y, 0.0f, 1e-4f);  // the player's feet below do not tilt it

  playerObj->transform()->SetPosition(Vec3(0, 0, -5));
  Frames(1);
  f = bar->transform()->forward();
  EXPECT_NEAR(f.z, -1.0f, 1e-4f);

  // Over a soldier who walks and turns on the spot, it keeps facing the
  // player: his moves are undone, not inherited.
  GameObject* soldier = Make("Soldier");
  soldier->transform()->SetPosition(Vec3(0, 0, 5));
  bar->transform()->SetParent(soldier->transform(), false);
  bar->transform()->SetLocalPosition(Vec3(0, 2, 0));
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    soldier->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    Frames(1);
    f = bar->transform()->forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-4f) << yaw;  // from (0, 2, 5) towards the player at z = -5
    EXPECT_NEAR(f.x, 0.0f, 1e-4f) << yaw;
  }
  // The bar hangs straight above the soldier, so his last yaw of 200 does not shift it. From (-10,
  // 2, -5) the player at (0, 0, -5) lies along +x.
  soldier->transform()->SetPosition(Vec3(-10, 0, -5));
  Frames(1);
  f = bar->transform()->forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
}

TEST_F(MarkerWidgetTest, TheHealthBarFacesThePlayerFromEveryQuarterAndWaitsWhileItsCanvasIsOff) {
  GameObject* playerObj = Make("Player");
  auto* player = playerObj->AddComponent<FPSPlayer>();
  GameObject* ui = Make("UI");
  ui->SetActive(false);
  ui->AddComponent<UIController>()->player = player;
  ui->SetActive(true);
  GameObject* soldier = Make("Soldier");
  soldier->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  GameObject* bar = Make("HealthBar");
  bar->transform()->SetParent(soldier->transform(), false);
  bar->transform()->SetLocalPosition(Vec3(0, 2, 0));
  // The canvas is a child, so switching it off leaves the bar's own object active; the widget
  // itself has to hold still.
  GameObject* canvas = Make("Canvas");
  canvas->transform()->SetParent(bar->transform(), false);
  bar->AddComponent<LookAtEnemyHealth>();
  // Ahead, behind (both sides of straight behind), beside and in between.
  const Vec3 places[] = {{0, 0, 5}, {0.01f, 0, -5}, {-0.01f, 0, -5}, {0, 0, -5}, {7, 3, 0},
                         {-7, -1, 0}, {3, 0, -4}, {-3, 0, -4}, {-2, 0, 6}};
  for (const Vec3& at : places) {
    playerObj->transform()->SetPosition(at);
    Frames(1);
    // The expected direction ignores height: (3, 0, -4) gives (0.6, 0, -0.8). A place with x and z
    // both 0 has no direction and would make normalize divide by zero.
    const Vec3 want = glm::normalize(Vec3(at.x, 0, at.z));
    const Vec3 f = bar->transform()->forward();
    EXPECT_NEAR(f.x, want.x, 1e-4f) << at.x << "," << at.z;
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << at.x << "," << at.z;
    EXPECT_NEAR(f.z, want.z, 1e-4f) << at.x << "," << at.z;
    // Straight behind is a half turn, which a rotation about a horizontal axis could also reach,
    // leaving the bar upside down. Forward alone would not show that.
    EXPECT_NEAR(bar->transform()->up().y, 1.0f, 1e-4f);
  }
  // A dead soldier's bar (its canvas off) stays as it was; shown again, it faces the player.
  canvas->SetActive(false);
  // The soldier stands still, so an unchanged local rotation means the bar was not turned,
  // although the player moves from (-2, 0, 6) to (5, 0, 0).
  const Quat before = bar->transform()->localRotation();
  playerObj->transform()->SetPosition(Vec3(5, 0, 0));
  Frames(2);
  EXPECT_EQ(bar->transform()->localRotation(), before);
  canvas->SetActive(true);
  Frames(1);
  EXPECT_NEAR(bar->transform()->forward().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace sniper
