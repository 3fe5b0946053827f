#include <cmath>

#include "platform/core/Transform.h"
#include "tests/ui/UIFixture.h"

namespace sniper::test {
namespace {

class LayoutTest : public UIFixture {};

TEST_F(LayoutTest, ScaleFactorFollowsTheScreenAndTheMatchSetting) {
  struct Case {
    Vec2 screen;
    ScreenMatchMode mode;
    float match;
    float expected;
  };
  const Case cases[] = {
      {{1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
      {{1280, 720}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f / 3.0f},
      {{1280, 720}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 2.0f / 3.0f},
      {{1280, 1024}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1280.0f / 1920.0f},
      {{1280, 1024}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1024.0f / 1080.0f},
      // halfway in log space is the geometric mean, not the average
      {{1280, 1024}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1280.0f / 1920.0f * 1024.0f / 1080.0f)},
      {{1280, 1024}, ScreenMatchMode::Expand, 0.0f, 1280.0f / 1920.0f},
      {{1280, 1024}, ScreenMatchMode::Shrink, 0.0f, 1024.0f / 1080.0f},
  };
  CanvasScaler* scaler = MakeCanvas()->GetComponent<CanvasScaler>();
  for (const Case& c : cases) {
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

// The same layout on the reference screen and on a 1280x720 one: every rect
// scales by 2/3, wherever it is anchored.
TEST_F(LayoutTest, AnchoredAndStretchedRectsScaleFromTheReferenceResolution) {
  GameObject* canvas = MakeCanvas();
  GameObject* corner = MakeRect("Corner", canvas, {-20, -30}, {200, 100}, {1, 1});
  corner->GetComponent<RectTransform>()->pivot = {1, 1};

  GameObject* stretch = MakeRect("Stretch", canvas, {0, 0}, {0, 0});
  auto* srt = stretch->GetComponent<RectTransform>();
  srt->anchorMin = {0, 0};
  srt->anchorMax = {1, 1};
  srt->SetOffsetMin({10, 20});
  srt->SetOffsetMax({-30, -40});

  GameObject* panel = MakeRect("Panel", canvas, {100, 50}, {400, 300}, {0, 0});
  panel->GetComponent<RectTransform>()->pivot = {0, 0};
  GameObject* child = MakeRect("Child", panel, {0, 0}, {100, 100});

  struct Expect {
    GameObject* go;
    Rect atReference;
  };
  const Expect expects[] = {
      {corner, {1700, 950, 200, 100}},
      {stretch, {10, 20, 1880, 1020}},
      {panel, {100, 50, 400, 300}},
      {child, {250, 150, 100, 100}},
  };

  Screen::SetSize(1920, 1080);
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.go->name() + " at 1920x1080");
    ExpectRectNear(ScreenRect(e.go), e.atReference);
  }
  Screen::SetSize(1280, 720);
  const float k = 2.0f / 3.0f;
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.go->name() + " at 1280x720");
    const Rect& r = e.atReference;
    ExpectRectNear(ScreenRect(e.go), {r.x * k, r.y * k, r.width * k, r.height * k});
  }
  // The stretched rect's own size comes from its parent, in canvas units.
  EXPECT_NEAR(srt->rect().width, 1880, 0.01f);
  EXPECT_NEAR(srt->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(srt->offsetMax().y, -40, 1e-4f);
}

TEST_F(LayoutTest, ScaleAndRotationOfTheTransformShapeTheCorners) {
  Screen::SetSize(1920, 1080);
  GameObject* canvas = MakeCanvas();
  GameObject* box = MakeRect("Box", canvas, {0, 0}, {200, 100});
  box->transform()->SetLocalScale({2, 0.5f, 1});
  ExpectRectNear(ScreenRect(box), {760, 515, 400, 50});

  box->transform()->SetLocalScale({1, 1, 1});
  box->transform()->SetLocalEulerAngles({0, 0, 90});
  Vec3 corners[4];
  box->GetComponent<RectTransform>()->GetWorldCorners(corners);
  // Bottom-left of the unrotated box turns a quarter counter-clockwise around the centre.
  EXPECT_NEAR(corners[0].x, 960 + 50, 0.01f);
  EXPECT_NEAR(corners[0].y, 540 - 100, 0.01f);
  ExpectRectNear(ScreenRect(box), {910, 440, 100, 200});
}

// Tweens and game code move UI through the Transform; the layout takes the
// move over, and Transform positions under an overlay canvas are screen pixels.
TEST_F(LayoutTest, MovingTheTransformMovesTheRect) {
  GameObject* canvas = MakeCanvas();
  GameObject* box = MakeRect("Box", canvas, {0, 0}, {90, 60});
  auto* rt = box->GetComponent<RectTransform>();
  Rect before = ScreenRect(box);

  Vec3 lp = box->transform()->localPosition();
  box->transform()->SetLocalPosition(lp + Vec3(30, 0, 0));
  Rect after = ScreenRect(box);
  EXPECT_NEAR(after.x - before.x, 30 * 2.0f / 3.0f, 0.01f);
  EXPECT_NEAR(rt->anchoredPosition.x, 30, 1e-4f);

  box->transform()->SetPosition({200, 100, 0});
  EXPECT_NEAR(Centre(box).x, 200, 0.01f);
  EXPECT_NEAR(Centre(box).y, 100, 0.01f);

  // And the other way: a new anchoredPosition shows in the Transform by the end of the frame.
  rt->anchoredPosition = {0, 0};
  Frames(1);
  EXPECT_NEAR(box->transform()->position().x, 640, 0.01f);
  EXPECT_NEAR(box->transform()->position().y, 360, 0.01f);

  // A move made before anything asked for the rect still counts.
  GameObject* fresh = MakeRect("Fresh", canvas, {50, 0}, {10, 10});
  fresh->transform()->SetLocalPosition(fresh->transform()->localPosition() + Vec3(0, 15, 0));
  EXPECT_NEAR(fresh->GetComponent<RectTransform>()->anchoredPosition.y, 0, 1e-4f);
  EXPECT_NEAR(Centre(fresh).y, 360 + 15 * 2.0f / 3.0f, 0.01f);
  EXPECT_NEAR(Centre(fresh).x, 640 + 50 * 2.0f / 3.0f, 0.01f);
}

TEST_F(LayoutTest, ScreenPointsMapIntoLocalRectSpace) {
  GameObject* canvas = MakeCanvas();
  GameObject* box = MakeRect("Box", canvas, {0, 0}, {300, 150});
  auto* rt = box->GetComponent<RectTransform>();
  Vec2 local;
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({640 + 20, 360 - 10}, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);  // 20 pixels at 2/3 pixel per unit
  EXPECT_NEAR(local.y, -15, 1e-3f);
  EXPECT_TRUE(rt->ContainsScreenPoint({640 + 99, 360}));
  EXPECT_FALSE(rt->ContainsScreenPoint({640 + 101, 360}));

  box->transform()->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(rt->ScreenPointToLocalPoint({640, 360}, local));
}

}  // namespace
}  // namespace sniper::test
