// The HUD's hit-direction cue: the arrow points from the middle of the
// screen towards the shooter as the view sees him, shows at each hit with a
// known shooter and fades out.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/HitDirectionCue.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class HitDirectionTest : public EngineFixture {};

TEST_F(HitDirectionTest, TheAngleIsClockwiseFromStraightAheadAsTheViewSeesIt) {
  GameObject* view = Make("View");
  view->transform()->SetPosition(Vec3(1, 2, 3));
  struct Row {
    const char* what;
    float yaw;  // the view's turn, degrees
    Vec3 shooter;  // relative to the view
    float angle;
  };
  const Row rows[] = {
      {"ahead", 0, {0, 0, 10}, 0},
      {"right", 0, {10, 0, 0}, 90},
      {"left", 0, {-10, 0, 0}, -90},
      {"behind", 0, {0, 0, -10}, 180},
      {"ahead and above", 0, {0, 10, 10}, 0},
      {"the view turned right: the one ahead is now on the left", 90, {0, 0, 10}, -90},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    view->transform()->SetRotation(Quaternion::Euler(0, r.yaw, 0));
    const float a = HitDirectionCue::AngleTowards(*view->transform(), Vec3(1, 2, 3) + r.shooter);
    if (r.angle == 180)
      EXPECT_NEAR(std::fabs(a), 180.0f, 0.01f);
    else
      EXPECT_NEAR(a, r.angle, 0.01f);
  }
}

TEST_F(HitDirectionTest, ItShowsAtAHitFromAShooterAndFadesOut) {
  GameObject* playerObj = Make("Player");
  auto* player = playerObj->AddComponent<FPSPlayer>();
  GameObject* arrowObj = Make("Arrow");
  auto* arrow = arrowObj->AddComponent<RectTransform>();
  arrowObj->AddComponent<Image>();
  arrowObj->SetActive(false);
  auto* cue = Make("Cue")->AddComponent<HitDirectionCue>();
  cue->player = player;
  cue->arrow = arrow;
  cue->showTime = 1.0f;
  Frames(2);
  EXPECT_FALSE(arrowObj->activeSelf());
  player->ApplyDamage(5);  // no shooter known: a fall, a blast
  Frames(2);
  EXPECT_FALSE(arrowObj->activeSelf());
  player->ApplyDamageFrom(5, Vec3(10, 0, 0));
  Frames(2);
  EXPECT_TRUE(arrowObj->activeSelf());
  EXPECT_GT(arrow->anchoredPosition.x, 0.0f) << "to the right";
  Advance(1.2);
  EXPECT_FALSE(arrowObj->activeSelf()) << "faded out";
}

}  // namespace
}  // namespace sniper::test
