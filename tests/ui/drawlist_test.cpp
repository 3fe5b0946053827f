/*
 * Checks the geometry, colours, clipping and order of the UI draw list, and compares some of it
 * with what raycasts hit. Each test builds a tree, changes fields and asks for the list again; no
 * frame is run in between, so the list must reflect changes by itself. At 1920x1080 the screen
 * centre is (960, 540), from which the expected pixel positions are worked out, with y growing
 * upwards. Only the text test returns to 1280x720, to see a scale other than 1.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "tests/ui/UIFixture.h"

namespace sniper::test {
namespace {

class DrawListTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    Screen::SetSize(1920, 1080);  // one canvas unit per pixel
  }
  // Finds the first item drawn for an object. Null means that it has none, which is how the tests
  // recognise hidden, empty or fully clipped graphics. The result is a pointer and not a copy, so
  // tests look the item up again after changing something.
  const UIDrawItem* ItemOf(GameObject* go) {
    for (const UIDrawItem& item : ui().BuildDrawList().items)
      if (item.object.Get() == go) return &item;
    return nullptr;
  }
};

float Area(const std::vector<UIVertex>& v) {
  float a = 0;
  // Every three vertices form one triangle. Writing i + 2 < size keeps an empty list out of the
  // loop, where size - 2 would wrap around.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    // Half the cross product of two edges: (0,0), (4,0), (0,2) gives |4 x 2 - 0| / 2 = 4. The
    // absolute value makes winding irrelevant, and overlapping triangles count twice.
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

Vec2 Centroid(const std::vector<UIVertex>& v) {
  Vec2 sum{0, 0};
  float total = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    float a = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    // Each triangle's centre is weighted by its area. A plain average of vertices would lean
    // towards places cut into many small triangles.
    sum += (p + q + r) / 3.0f * a;
    total += a;
  }
  // Without any area the zero sum is returned, which avoids dividing by zero.
  return total > 0 ? sum / total : sum;
}

TEST_F(DrawListTest, DrawOrderIsTheHitOrderReversed) {
  // The upper canvas is created first, so creation order alone cannot produce the expected result.
  GameObject* top = MakeCanvas("Top", 2);
  GameObject* bottom = MakeCanvas("Bottom", 1);
  GameObject* a = MakeImage("A", bottom, {0, 0}, {300, 300});
  GameObject* b = MakeImage("B", a, {20, 0}, {300, 300});  // child over parent
  GameObject* c = MakeImage("C", bottom, {40, 0}, {300, 300});  // later sibling over the child
  GameObject* d = MakeImage("D", top, {60, 0}, {300, 300});  // higher canvas over all

  std::vector<GameObject*> drawn;
  for (const UIDrawItem& item : ui().BuildDrawList().items) drawn.push_back(item.object.Get());
  EXPECT_EQ(drawn, (std::vector<GameObject*>{a, b, c, d}));

  // This point lies inside all four images, whose left edges run from 810 to 870 and right edges
  // from 1110 to 1170. Hits come topmost first, so they are reversed to compare with the draw
  // order.
  std::vector<GameObject*> hits = ui().RaycastAll({1000, 540});
  std::reverse(hits.begin(), hits.end());
  EXPECT_EQ(hits, drawn);

  const UIDrawItem* item = ItemOf(c);
  ASSERT_NE(item, nullptr);
  ExpectRectNear(item->screenRect, {960 + 40 - 150, 540 - 150, 300, 300});
  // Two triangles of three vertices each, with the shared corners repeated.
  ASSERT_EQ(item->vertices.size(), 6u);
  EXPECT_FLOAT_EQ(Area(item->vertices), 300 * 300);
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheTreeAndHidesAtZero) {
  GameObject* canvas = MakeCanvas();
  GameObject* outer = MakeRect("Outer", canvas, {0, 0}, {500, 500});
  GameObject* inner = MakeRect("Inner", outer, {0, 0}, {400, 400});
  GameObject* image = MakeImage("Image", inner, {0, 0}, {100, 100});
  image->GetComponent<Image>()->color = Color(1, 0.5f, 0.25f, 0.8f);
  auto* g1 = outer->AddComponent<CanvasGroup>();
  auto* g2 = inner->AddComponent<CanvasGroup>();
  g1->alpha = 0.5f;
  g2->alpha = 0.5f;

  const UIDrawItem* item = ItemOf(image);
  ASSERT_NE(item, nullptr);
  // Both groups apply: 0.8 x 0.5 x 0.5 = 0.2. The other channels keep the image's own colour, as
  // the green check shows.
  EXPECT_FLOAT_EQ(item->color.a, 0.8f * 0.25f);
  EXPECT_FLOAT_EQ(item->color.g, 0.5f);

  // The inner group now cuts off the outer one but still applies its own alpha, giving 0.4.
  g2->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(ItemOf(image)->color.a, 0.8f * 0.5f);

  g1->alpha = 0;
  // The inner group must follow its parent again, or the outer alpha of 0 would not reach the
  // image.
  g2->ignoreParentGroups = false;
  EXPECT_EQ(ItemOf(image), nullptr) << "invisible graphics are not drawn";
  EXPECT_EQ(ui().Raycast({960, 540}), image) << "but they still take taps";
}

TEST_F(DrawListTest, RadialFillSweepsFromItsOriginInTheChosenDirection) {
  struct Case {
    float amount;
    int origin;
    bool clockwise;
    Vec2 quadrant;  // sign of the filled part's centroid from the centre (0: on the axis)
  };
  const Case cases[] = {
      {0.25f, Image::Bottom360, true, {-1, -1}},  // from six o'clock towards nine
      {0.25f, Image::Bottom360, false, {1, -1}},
      {0.25f, Image::Top360, true, {1, 1}},
      {0.5f, Image::Right360, true, {0, -1}},
      {0.125f, Image::Left360, false, {-1, -1}},
      {0.625f, Image::Bottom360, true, {-1, 1}},  // the left half and the eighth past twelve
      {1.0f, Image::Bottom360, true, {0, 0}},
  };
  GameObject* go = MakeImage("Dial", MakeCanvas(), {0, 0}, {200, 200});
  auto* image = go->GetComponent<Image>();
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  for (const Case& c : cases) {
    image->fillAmount = c.amount;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    const UIDrawItem* item = ItemOf(go);
    ASSERT_NE(item, nullptr);
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << " origin " << c.origin << " cw " << c.clockwise);
    // Every sweep here ends on a corner or an edge middle, where the area is exact.
    EXPECT_NEAR(Area(item->vertices), 200 * 200 * c.amount, 0.5f);
    Vec2 d = Centroid(item->vertices) - Vec2(960, 540);
    for (int axis = 0; axis < 2; ++axis) {
      if (c.quadrant[axis] == 0) {
        EXPECT_NEAR(d[axis], 0, 0.5f);
      } else {
        // Multiplying by the expected sign makes a correct offset positive on either side: -50 x
        // -1 = 50. The limit of 1 pixel keeps rounding noise from passing as a direction.
        EXPECT_GT(d[axis] * c.quadrant[axis], 1);
      }
    }
  }
  image->fillAmount = 0;
  EXPECT_EQ(ItemOf(go), nullptr);
}

TEST_F(DrawListTest, BarFillsCutTheRectAndItsTextureCoordinates) {
  GameObject* go = MakeImage("Bar", MakeCanvas(), {0, 0}, {400, 40});
  auto* image = go->GetComponent<Image>();
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.25f;
  // The sprite covers 128 of the texture's 256 pixels in width, so its own u range ends at 0.5.
  image->sprite = Sprite::Create(Texture::Create(256, 64, Color::White()), {0, 0, 128, 64});

  image->fillOrigin = Image::OriginLeft;
  const UIDrawItem* item = ItemOf(go);
  ASSERT_NE(item, nullptr);
  // Starts below any real coordinate, so the first vertex replaces it.
  float xMax = -1e9f, uMax = -1e9f;
  for (const UIVertex& v : item->vertices) xMax = std::max(xMax, v.position.x), uMax = std::max(uMax, v.uv.x);
  // The bar spans 760 to 1160, and a quarter of its 400 pixels is 100.
  EXPECT_FLOAT_EQ(xMax, 760 + 100);
  EXPECT_FLOAT_EQ(uMax, 0.5f * 0.25f);  // a quarter of the sprite, which is the left half of the texture

  image->fillOrigin = Image::OriginRight;
  float xMin = 1e9f;
  for (const UIVertex& v : ItemOf(go)->vertices) xMin = std::min(xMin, v.position.x);
  EXPECT_FLOAT_EQ(xMin, 1160 - 100);
}

TEST_F(DrawListTest, SlicedImagesKeepTheirBordersAndShrinkThemWhenSmall) {
  GameObject* go = MakeImage("Panel", MakeCanvas(), {0, 0}, {300, 200});
  auto* image = go->GetComponent<Image>();
  image->type = ImageType::Sliced;
  image->sprite = Sprite::Create(Texture::Create(64, 64, Color::White()), {0, 0, 64, 64}, {0.5f, 0.5f}, {16, 16, 16, 16});

  // Collects the distinct x positions of the vertices, which are the vertical cut lines. Sorting
  // comes first because unique only drops neighbours that are equal; the match is exact, so
  // patches that share an edge must agree on it.
  auto xs = [&] {
    std::vector<float> out;
    for (const UIVertex& v : ItemOf(go)->vertices) out.push_back(v.position.x);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  EXPECT_EQ(ItemOf(go)->vertices.size(), 9u * 6u);
  // The panel runs from 810 to 1110, and the 16 unit borders cut it at 826 and 1094.
  EXPECT_EQ(xs(), (std::vector<float>{810, 826, 1094, 1110}));

  // 20 wide cannot hold two 16-unit borders: each gets half.
  go->GetComponent<RectTransform>()->sizeDelta = {20, 200};
  // The borders want 32 units and have 20, so each shrinks to 10. Both inner cuts then fall on
  // 960, which leaves three lines instead of four.
  EXPECT_EQ(xs(), (std::vector<float>{950, 960, 970}));

  image->fillCenter = false;
  // Restores the size, so the middle column has width again and dropping the centre leaves eight
  // of the nine patches.
  go->GetComponent<RectTransform>()->sizeDelta = {300, 200};
  EXPECT_EQ(ItemOf(go)->vertices.size(), 8u * 6u);
}

TEST_F(DrawListTest, MasksClipDrawingAndTaps) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = MakeImage("View", canvas, {0, 0}, {400, 300});
  view->AddComponent<RectMask2D>();
  GameObject* inside = MakeImage("Inside", view, {-150, 0}, {200, 100});  // half out on the left
  GameObject* outside = MakeImage("Outside", view, {600, 0}, {100, 100});

  const UIDrawItem* item = ItemOf(inside);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->clipped);
  // The clip is the view's own screen rect: 960 - 200 = 760 and 540 - 150 = 390.
  ExpectRectNear(item->clipRect, {760, 390, 400, 300});
  // Outside begins at x 1510, beyond the view's right edge at 1160, so it gets no item at all
  // instead of an empty one.
  EXPECT_EQ(ItemOf(outside), nullptr);
  EXPECT_EQ(ui().Raycast(Centre(outside)), nullptr);
  EXPECT_EQ(ui().Raycast({700, 540}), nullptr) << "the part of Inside beyond the mask";
  EXPECT_EQ(ui().Raycast({800, 540}), inside);

  auto* mask = view->AddComponent<Mask>();
  // With the rect mask off, any clipping seen below has to come from the new Mask.
  view->GetComponent<RectMask2D>()->SetEnabled(false);
  mask->showMaskGraphic = false;
  EXPECT_EQ(ItemOf(view), nullptr);
  EXPECT_EQ(ItemOf(outside), nullptr);
  // This point is in the view but right of Inside, which ends at 910. A mask that hides its own
  // graphic still takes the tap.
  EXPECT_EQ(ui().Raycast({1100, 600}), view);
}

TEST_F(DrawListTest, TextCarriesItsLayoutDataInScreenPixels) {
  // Set before the canvas is made and measured. The scale becomes 2/3, so font size 30 is drawn at
  // 20 pixels.
  Screen::SetSize(1280, 720);
  GameObject* go = MakeRect("Label", MakeCanvas(), {0, 0}, {300, 60});
  auto* text = go->AddComponent<Text>();
  text->text = "<b>Cash</b> 5000";
  text->fontSize = 30;
  text->alignment = TextAnchor::MiddleCenter;

  const UIDrawItem* item = ItemOf(go);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, UIDrawKind::Text);
  // The item keeps the markup, while widths are estimated from the nine visible characters of
  // "Cash 5000".
  EXPECT_EQ(item->text, "<b>Cash</b> 5000");
  EXPECT_EQ(item->alignment, TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(item->fontPixelSize, 20);
  EXPECT_EQ(text->VisibleText(), "Cash 5000");
  EXPECT_FLOAT_EQ(text->preferredWidth(), 9 * 30 * Text::kAverageAdvance);

  // Best fit picks the largest size whose estimate fits the rect.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 80;
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  // The width alone would allow 66, as 67 needs 301.5 of the 300 units, but the height of 60 is
  // the tighter limit. In the next check the height of 40 decides.
  EXPECT_EQ(text->EstimateBestFitSize({300, 60}), 60);  // 9 glyphs x 0.5 x 66 = 297
  EXPECT_EQ(text->EstimateBestFitSize({300, 40}), 40);
  text->text.clear();
  EXPECT_EQ(ItemOf(go), nullptr);
}

}  // namespace
}  // namespace sniper::test
