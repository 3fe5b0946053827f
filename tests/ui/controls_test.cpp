/*
 * Drives buttons, sliders, toggles and scroll views through pointer events, clicks and direct
 * field changes, then reads back their state. Input takes effect at once, so slider and toggle
 * results are read without running a frame, while tints, spring-back and gliding need Frames or
 * Advance. Slider and toggle tests keep the 1280x720 screen, where one canvas unit is two thirds
 * of a pixel. ScrollTest moves to 1920x1080 so that a drag in pixels equals the content's movement
 * in canvas units.
 */
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/ui/UIFixture.h"

namespace sniper::test {
namespace {

class ControlsTest : public UIFixture {
 protected:
  // A 600x40 slider with a stretched fill area, a fill and a handle.
  Slider* MakeSlider(GameObject* canvas, float min, float max) {
    GameObject* go = MakeImage("Slider", canvas, {0, 0}, {600, 40});
    GameObject* area = MakeRect("Fill Area", go, {0, 0}, {0, 0});
    auto* art = area->GetComponent<RectTransform>();
    // The area was made with size zero at a single point. Spreading its anchors over the whole
    // parent makes that zero mean "as large as the slider", so anchors of the fill and handle run
    // from 0 to 1 along the full track.
    art->anchorMin = {0, 0};
    art->anchorMax = {1, 1};
    GameObject* fill = MakeImage("Fill", area, {0, 0}, {0, 0});
    GameObject* handle = MakeImage("Handle", area, {0, 0}, {20, 40});
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>();
    s->minValue = min;
    s->maxValue = max;
    return s;
  }
};

TEST_F(ControlsTest, ControlsThatComeAndGoKeepShowingTheirState) {
  // The frame's refresh keeps the controls it knows between frames: freed
  // ones, hidden ones and new ones must all be taken into account.
  GameObject* canvas = MakeCanvas();
  auto make = [&](const char* name, Vec2 at) {
    Button* b = MakeButton(name, canvas, at, {100, 50});
    // With no fade, the tint reaches its final colour within the single frame each step runs.
    b->colors.fadeDuration = 0;
    return b;
  };
  // Reads the colour the control applies on top of the image, not the image's own color field.
  auto tint = [](Button* b) { return b->GetComponent<Image>()->rendererColor(); };
  Button* a = make("A", {-300, 0});
  Button* b = make("B", {-100, 0});
  Button* c = make("C", {100, 0});
  Frames(1);
  Object::Destroy(a->gameObject());
  Frames(1);  // freed at the end of the frame
  b->interactable = false;
  Frames(1);
  EXPECT_EQ(tint(b), b->colors.disabledColor) << "after a control was freed";
  Button* d = make("D", {300, 0});
  // D is new and C is long known, and both change before the same frame, so one refresh has to
  // pick up an added control and an old one together.
  d->interactable = false;
  c->interactable = false;
  Frames(1);
  EXPECT_EQ(tint(c), c->colors.disabledColor);
  EXPECT_EQ(tint(d), d->colors.disabledColor) << "a control added since";
  c->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(tint(c), Color::White()) << "a disabled control drops its tint";
  // C's interactable flag is still false from before, so enabling it must bring back the disabled
  // colour, not the normal one.
  c->SetEnabled(true);
  b->interactable = true;
  Frames(1);
  EXPECT_EQ(tint(c), c->colors.disabledColor) << "and shows its state again when enabled";
  EXPECT_EQ(tint(b), b->colors.normalColor);
  Object::Destroy(canvas);
  Frames(2);
  EXPECT_TRUE(ui().BuildDrawList().items.empty()) << "a freed canvas leaves nothing to draw";
}

TEST_F(ControlsTest, SliderValuesStayInRangeAndRoundWhenWhole) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},  {0, 1, false, -3, 0},     {0, 1, false, 7, 1},
      {0, 10, true, 3.4f, 3},       {0, 10, true, 3.6f, 4},   {0, 10, true, 2.5f, 2},  // halves go to even
      {0, 10, true, 11.7f, 10},     {-5, 5, false, -6, -5},
  };
  Slider* s = MakeSlider(MakeCanvas(), 0, 1);
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  for (const Case& c : cases) {
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    // Starts every case at the minimum of its own range, without an event. The expected calls
    // below rely on this: setting -3 in 0..1 clamps to 0, which is where the slider already
    // stands, so no call is expected.
    s->SetValueWithoutNotify(c.min);
    heard.clear();
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected) << "set " << c.set << " in " << c.min << ".." << c.max;
    std::vector<float> want;
    // Setting 3.6 in the whole range 0..10 moves the value from 0 to 4, so exactly one call with 4
    // is wanted, not one with the raw 3.6.
    if (c.expected != c.min) want.push_back(c.expected);
    EXPECT_EQ(heard, want) << "onValueChanged runs once per change, with the clamped value";
  }

  // Narrowing the range afterwards still reads in range.
  s->wholeNumbers = false;
  s->minValue = 0;
  s->maxValue = 100;
  s->SetValue(80);
  // Only the limit changes here. No SetValue and no frame comes between this and the read, yet 80
  // must read as 50.
  s->maxValue = 50;
  EXPECT_FLOAT_EQ(s->value(), 50);
}

TEST_F(ControlsTest, SliderFillAndHandleFollowTheValue) {
  Slider* s = MakeSlider(MakeCanvas(), 0, 200);
  // 50 in 0..200 is a share of 0.25, which the anchors below take directly. The track is 600 x 2/3
  // = 400 pixels wide, so the fill should measure 100.
  s->SetValue(50);
  auto* fill = s->fillRect.Get();
  auto* handle = s->handleRect.Get();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
  Rect track = ScreenRect(s->gameObject());
  EXPECT_NEAR(fill->GetScreenRect().width, track.width * 0.25f, 0.01f);

  s->direction = SliderDirection::RightToLeft;
  // The direction is a plain assignment, so the visuals are refreshed by hand before the anchors
  // are read. From the right, a share of 0.25 covers 0.75 to 1.
  s->UpdateVisuals();
  EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.75f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);

  // A filled image shows the value as its fill amount instead.
  s->direction = SliderDirection::LeftToRight;
  fill->GetComponent<Image>()->type = ImageType::Filled;
  s->UpdateVisuals();
  EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount, 0.25f);
  // The rect goes back to full width here. If it stayed cut to a quarter as well, the image would
  // show a quarter of a quarter.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
}

TEST_F(ControlsTest, DraggingTheSliderSetsItsValue) {
  Slider* s = MakeSlider(MakeCanvas(), 0, 10);
  s->wholeNumbers = true;
  Rect track = ScreenRect(s->gameObject());
  // Turns a share of the track into a pixel position at the slider's mid height. Shares above 1
  // lie past the right end, as in the drag to 1.5 that must stop at 10.
  auto at = [&](float share) { return Vec2(track.x + track.width * share, track.center().y); };

  Down(at(0.3f));
  EXPECT_FLOAT_EQ(s->value(), 3);
  // 0.32 is only 8 pixels from the press at 0.3 on the 400 pixel track. The next move gives 7.2,
  // which rounds to 7.
  Move(at(0.32f));  // a slider follows below the drag threshold
  Move(at(0.72f));
  EXPECT_FLOAT_EQ(s->value(), 7);
  Move(at(1.5f));
  EXPECT_FLOAT_EQ(s->value(), 10);
  Up(at(1.5f));

  // Taking the handle does not make it jump to the finger.
  Vec2 handleCentre = Centre(s->handleRect->gameObject());
  // The handle is 20 units wide, about 13 pixels, so a point 5 pixels off its centre is still on
  // it.
  Down(handleCentre + Vec2(5, 0));
  EXPECT_FLOAT_EQ(s->value(), 10);
  Up(handleCentre + Vec2(5, 0));

  s->interactable = false;
  // An interactable slider would go to 1 at this point, so a value still at 10 shows that the
  // press was ignored.
  Down(at(0.1f));
  Up(at(0.1f));
  EXPECT_FLOAT_EQ(s->value(), 10);
}

TEST_F(ControlsTest, TogglesInAGroupExcludeEachOther) {
  GameObject* canvas = MakeCanvas();
  auto* group = MakeRect("Group", canvas, {0, 0}, {800, 200})->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = MakeImage("T" + std::to_string(i), group->gameObject(), {-250.0f + 250.0f * i, 0}, {100, 100});
    GameObject* check = MakeImage("Check", go, {0, 0}, {50, 50});
    auto* t = go->AddComponent<Toggle>();
    t->graphic = check->GetComponent<Image>();
    // Without a transition the check mark's alpha can be compared right after a click, with no
    // frame in between.
    t->toggleTransition = ToggleTransition::None;
    // The state is set before the toggle joins the group, so only the first one is on when they
    // start to exclude each other.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    toggles.push_back(t);
  }
  std::vector<std::pair<int, bool>> heard;
  // Listeners come after the setup, so its state changes are not recorded. The index is captured
  // by value because the listener outlives the loop.
  for (int i = 0; i < 3; ++i) toggles[i]->onValueChanged.AddListener([&heard, i](bool on) { heard.push_back({i, on}); });
  auto states = [&] { return std::vector<bool>{toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; };

  EXPECT_TRUE(ui().Click(toggles[2]->gameObject()));
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
  // The order matters: the toggle that loses its place reports off before the clicked one reports
  // on.
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
  EXPECT_EQ(toggles[0]->graphic->rendererColor().a, 0.0f) << "the check mark of an off toggle is hidden";
  EXPECT_EQ(toggles[2]->graphic->rendererColor().a, 1.0f);

  // The one on cannot be tapped off...
  ui().Click(toggles[2]->gameObject());
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
  // ...unless the group allows it.
  group->allowSwitchOff = true;
  ui().Click(toggles[2]->gameObject());
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

class ScrollTest : public ControlsTest {
 protected:
  // A 400x300 view (canvas units) over 1200x300 of content, at the reference resolution.
  void SetUp() override {
    ControlsTest::SetUp();
    // Has to precede the Centre call at the end, which stores a pixel position. At this size the
    // canvas scale is 1, so pixels and canvas units match.
    Screen::SetSize(1920, 1080);
    Make("EventSystem")->AddComponent<EventSystem>()->pixelDragThreshold = 10;
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeImage("View", canvas, {0, 0}, {400, 300});
    view->AddComponent<RectMask2D>();
    GameObject* content = MakeRect("Content", view, {0, 0}, {1200, 300}, {0, 0.5f});
    // Anchor and pivot both sit at the left middle, so an anchored x of 0 puts the content's left
    // edge on the view's. With 1200 units of content in a 400 unit view, x runs from 0 down to
    // -800.
    content->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    item = MakeButton("Item", content, {100, 0}, {150, 150});
    // Moves the anchor from the content's centre to its left edge, so the item's centre is 100
    // units in, at screen x 760 + 100 = 860.
    item->GetComponent<RectTransform>()->anchorMin = item->GetComponent<RectTransform>()->anchorMax = {0, 0.5f};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->vertical = false;
    scroll->movementType = ScrollMovementType::Clamped;
    rect = content->GetComponent<RectTransform>();
    viewCentre = Centre(view);
  }
  // Starts at x 960, clear of the item, which ends at 860 + 75 = 935, so the press lands on the
  // view and not on the button. The moves are even steps: -300 in four steps is -75 a move, past
  // the threshold of 10 at once.
  void DragBy(Vec2 d, int steps = 4) {
    Down(viewCentre);
    for (int i = 1; i <= steps; ++i) Move(viewCentre + d * (static_cast<float>(i) / steps));
    Up(viewCentre + d);
  }
  ScrollRect* scroll = nullptr;
  RectTransform* rect = nullptr;
  Button* item = nullptr;
  Vec2 viewCentre;
};

TEST_F(ScrollTest, DraggingMovesTheContentAlongEnabledAxesWithinItsEdges) {
  // Without inertia the content stays where the release left it, so exact positions can be
  // compared.
  scroll->inertia = false;
  DragBy({-300, 80});
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -300);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0) << "vertical scrolling is off";
  EXPECT_NEAR(scroll->normalizedPosition().x, 300.0f / 800.0f, 1e-4f);

  // Starts from the -300 left by the first drag, so the unclamped result would be -1200.
  DragBy({-900, 0});
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -800) << "clamped at the right end";
  EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);

  // Half of the 800 unit range is 400, and scrolling right moves the content to the left, hence
  // -400.
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(rect->anchoredPosition.x, -400, 1e-3f);
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndInertiaGlidesToAStop) {
  scroll->movementType = ScrollMovementType::Elastic;
  // With inertia off, the movement after release comes from the spring alone.
  scroll->inertia = false;
  DragBy({200, 0});
  float pulled = rect->anchoredPosition.x;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 200) << "pulling past the edge gives less than the finger moved";
  Advance(1.0);
  EXPECT_NEAR(rect->anchoredPosition.x, 0, 0.5f);

  // A fast flick keeps going after release, then slows to rest.
  scroll->inertia = true;
  Down(viewCentre);
  for (int i = 1; i <= 5; ++i) {
    Move(viewCentre + Vec2(-20.0f * i, 0));
    // Velocity needs time to pass between moves. At 20 pixels a frame and 60 frames a second, the
    // flick runs at about 1200 pixels a second.
    Frames(1);
  }
  Up(viewCentre + Vec2(-100, 0));
  float released = rect->anchoredPosition.x;
  EXPECT_LT(scroll->velocity.x, 0);
  Frames(10);
  EXPECT_LT(rect->anchoredPosition.x, released - 10);
  Advance(5.0);
  // Compared with exact zero: a glide that still crept along after five seconds would fail here
  // and in the position check after ten more frames.
  EXPECT_EQ(scroll->velocity.x, 0);
  float rest = rect->anchoredPosition.x;
  Frames(10);
  EXPECT_EQ(rect->anchoredPosition.x, rest);
}

TEST_F(ScrollTest, ATapOnAnItemClicksItAndADragOnItScrolls) {
  scroll->inertia = false;
  // The listener shares ownership of the counter, because the engine that holds the listener is
  // torn down after this function's locals are gone.
  auto clicks = std::make_shared<int>(0);
  item->onClick.AddListener([clicks] { ++*clicks; });
  Vec2 c = Centre(item->gameObject());

  Tap(c);
  EXPECT_EQ(*clicks, 1);

  Down(c);
  // 60 pixels is well past the drag threshold of 10, so the press changes from a possible click
  // into a scroll.
  Move(c + Vec2(-60, 0));
  EXPECT_FALSE(item->isPointerDown()) << "the list took the drag from the button";
  Move(c + Vec2(-120, 0));
  // The pointer is now at x 740, left of the view's edge at 760. The drag still counts in full,
  // and the release adds no click.
  Up(c + Vec2(-120, 0));
  EXPECT_EQ(*clicks, 1);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -120);
}

}  // namespace
}  // namespace sniper::test
