#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class LineTest : public EngineFixture {};

TEST_F(LineTest, LocalLineFollowsItsObjectAndGradesByLength) {
  GameObject* go = Make("Laser");
  go->transform()->SetPosition({0, 1, 0});
  go->transform()->SetEulerAngles({0, 90, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 0, 4}});
  line->SetWidth(0.2f, 0.0f);
  line->SetColors(Color::Red(), Color(1, 0, 0, 0));

  std::vector<Vec3> pts;
  std::vector<float> along;
  line->BuildStrip(pts, along);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[2].x, 4.0f, 1e-5f);  // local +Z turned to world +X
  EXPECT_NEAR(pts[2].y, 1.0f, 1e-5f);
  EXPECT_NEAR(along[1], 0.25f, 1e-6f);  // by length, not by index
  EXPECT_FLOAT_EQ(line->WidthAt(along[1]), 0.15f);
  EXPECT_FLOAT_EQ(line->ColorAt(0.5f).a, 0.5f);

  line->SetPosition(7, {1, 1, 1});
  EXPECT_TRUE(log->ContainsSubstring("SetPosition index 7 outside 0..2"));
}

TEST_F(LineTest, TrailDropsPointsAsItMovesAndForgetsOldOnes) {
  GameObject* go = Make("Bullet");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 30; ++i) {  // 0.1 m per frame for half a second
    go->transform()->Translate({0, 0, 0.1f}, Space::World);
    Frames(1);
  }
  int moving = trail->positionCount();
  EXPECT_GE(moving, 5);
  EXPECT_LE(moving, 8);
  EXPECT_NEAR(trail->points().back().position.z, 3.0f, 1e-4f);  // the head is at the object
  Advance(0.6);  // standing still: the old points expire, the head remains
  EXPECT_EQ(trail->positionCount(), 1);
}

}  // namespace
}  // namespace sniper::test
