// World-space canvases: a panel placed in the world by its Transform, laid
// out in its own plane, drawn apart from the overlay and never tapped.
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"
#include "tests/ui/UIFixture.h"

namespace sniper::test {
namespace {

void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class WorldSpaceTest : public UIFixture {
 protected:
  // A 200 x 40 unit canvas, pivot at its bottom centre, one centimetre a unit,
  // standing at (10, 2, 5) and turned to face along +x.
  GameObject* MakeWorldCanvas() {
    GameObject* go = Make("Bar");
    auto* rt = go->AddComponent<RectTransform>();
    // Enabled as an overlay first, which drives the rect; then sized as a world panel.
    go->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    rt->sizeDelta = {200, 40};
    rt->pivot = {0.5f, 0.0f};
    go->transform()->SetPosition({10, 2, 5});
    go->transform()->SetRotation(Quaternion::AngleAxis(90, Vec3(0, 1, 0)));
    go->transform()->SetLocalScale(Vec3(0.01f));
    return go;
  }

  // A health bar filling the canvas: background, fill area inset by 4 units, fill.
  Slider* MakeBar(GameObject* canvas, float max) {
    GameObject* back = MakeImage("Background", canvas, {0, 0}, {0, 0});
    auto* brt = back->GetComponent<RectTransform>();
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 1};
    GameObject* area = MakeRect("Fill Area", canvas, {0, 0}, {0, 0});
    auto* art = area->GetComponent<RectTransform>();
    art->anchorMin = {0, 0};
    art->anchorMax = {1, 1};
    art->SetOffsetMin({4, 4});
    art->SetOffsetMax({-4, -4});
    GameObject* fill = MakeImage("Fill", area, {0, 0}, {0, 0});
    auto* s = canvas->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    s->interactable = false;
    s->transition = SelectableTransition::None;
    s->maxValue = max;
    return s;
  }

  const UIWorldCanvasDraw* WorldDrawOf(GameObject* canvas) {
    for (const UIWorldCanvasDraw& w : ui().BuildDrawList().worldCanvases)
      if (w.canvas.Get() == canvas) return &w;
    return nullptr;
  }
};

// Turned 90 degrees about y, the canvas's +x runs along world -z.
TEST_F(WorldSpaceTest, CornersLieInTheWorldWhereTheTransformPutsThePanel) {
  GameObject* canvas = MakeWorldCanvas();
  GameObject* child = MakeRect("Child", canvas, {50, 10}, {20, 10}, {1, 1});
  ui().Draw();

  Vec3 c[4];
  canvas->GetComponent<RectTransform>()->GetWorldCorners(c);
  ExpectVecNear(c[0], {10, 2, 6});         // bottom-left: 1 m to the left of the pivot
  ExpectVecNear(c[1], {10, 2.4f, 6});      // top-left: 40 units up
  ExpectVecNear(c[2], {10, 2.4f, 4});
  ExpectVecNear(c[3], {10, 2, 4});

  // Anchored at the top-right corner (100, 40 in the plane), moved by (50, 10):
  // its pivot is at (150, 50) in the plane, 1.5 m along -z and 0.5 m up.
  child->GetComponent<RectTransform>()->GetWorldCorners(c);
  ExpectVecNear(c[0], {10, 2.45f, 3.6f});
  ExpectVecNear(c[2], {10, 2.55f, 3.4f});
  ExpectVecNear(child->transform()->position(), {10, 2.5f, 3.5f});

  // Nothing is driven: the canvas stays where it was put, unlike an overlay canvas.
  ExpectVecNear(canvas->transform()->position(), {10, 2, 5});
  EXPECT_FLOAT_EQ(canvas->GetComponent<RectTransform>()->sizeDelta.x, 200);
}

TEST_F(WorldSpaceTest, TheSliderFillFollowsTheValueInThePlaneAndInTheWorld) {
  GameObject* canvas = MakeWorldCanvas();
  Slider* bar = MakeBar(canvas, 100);
  GameObject* fill = bar->fillRect->gameObject();
  struct Case {
    float value;
    float fillRight;  // plane x of the fill's right edge: the 192-unit track from -96
  };
  const Case cases[] = {{100, 96}, {25, -48}, {60, 19.2f}, {10, -76.8f}};
  for (const Case& k : cases) {
    bar->SetValue(k.value);
    const UIWorldCanvasDraw* w = WorldDrawOf(canvas);
    ASSERT_NE(w, nullptr);
    const UIDrawItem* item = nullptr;
    for (const UIDrawItem& i : w->items)
      if (i.object.Get() == fill) item = &i;
    ASSERT_NE(item, nullptr) << k.value;
    EXPECT_NEAR(item->screenRect.xMin(), -96, 1e-3f) << k.value;
    EXPECT_NEAR(item->screenRect.xMax(), k.fillRight, 1e-3f) << k.value;
    EXPECT_NEAR(item->screenRect.yMin(), 4, 1e-3f);
    EXPECT_NEAR(item->screenRect.yMax(), 36, 1e-3f);

    // The same edge in the world, through the canvas's matrix and the corners query.
    Vec3 c[4];
    bar->fillRect->GetWorldCorners(c);
    const Vec3 right = Vec3(w->toWorld * Vec4(k.fillRight, 20, 0, 1));
    EXPECT_NEAR(c[3].z, right.z, 1e-4f) << k.value;
    EXPECT_NEAR(c[3].z, 5.0f - k.fillRight * 0.01f, 1e-4f) << k.value;
  }
}

TEST_F(WorldSpaceTest, WorldCanvasesAreDrawnApartAndTapsGoThroughThem) {
  GameObject* overlay = MakeCanvas("HUD");
  GameObject* button = MakeButton("Button", overlay, {0, 0}, {200, 100})->gameObject();
  GameObject* world = MakeWorldCanvas();
  GameObject* panel = MakeImage("Panel", world, {0, 0}, {0, 0});
  auto* prt = panel->GetComponent<RectTransform>();
  prt->anchorMin = {0, 0};
  prt->anchorMax = {1, 1};

  const UIDrawList& list = ui().BuildDrawList();
  ASSERT_EQ(list.worldCanvases.size(), 1u);
  EXPECT_EQ(list.worldCanvases[0].items.size(), 1u);
  EXPECT_EQ(list.worldCanvases[0].items[0].object.Get(), panel);
  for (const UIDrawItem& item : list.items) EXPECT_NE(item.object.Get(), panel);

  // The panel's plane rect (-100..100, 0..40) covers screen point (20, 20),
  // the bottom-left of the screen, where nothing of the overlay is.
  EXPECT_EQ(ui().Raycast({20, 20}), nullptr);
  // The overlay keeps taking taps above it.
  EXPECT_EQ(ui().Raycast(Centre(button)), button);

  // An inactive bar is neither laid out nor drawn.
  world->SetActive(false);
  EXPECT_TRUE(ui().BuildDrawList().worldCanvases.empty());
}

}  // namespace
}  // namespace sniper::test
