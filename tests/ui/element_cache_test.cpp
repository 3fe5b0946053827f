// The UI system keeps the elements its last tree walk collected while nothing
// in the UI changes. Each case changes one thing the walk reads; what the
// frame then draws and hits must be what a fresh walk finds.
#include <functional>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "tests/ui/UIFixture.h"

namespace sniper::test {
namespace {

struct Seen {
  GameObject* object;
  Rect screenRect;
  bool clipped;
  Rect clipRect;
  Color color;
  bool operator==(const Seen& o) const {
    auto same = [](const Rect& a, const Rect& b) {
      return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    return object == o.object && same(screenRect, o.screenRect) && clipped == o.clipped &&
           (!clipped || same(clipRect, o.clipRect)) && color.r == o.color.r && color.a == o.color.a;
  }
};

struct Tree {
  GameObject* canvas;
  GameObject* other;  // a second root canvas
  GameObject* panel;
  GameObject* image;
  GameObject* hidden;  // inactive at first
  GameObject* nested;  // a nested canvas holding one image
  GameObject* spare;   // an image under `other`
};

struct Change {
  const char* what;
  std::function<void(Tree&)> apply;
};

class ElementCache : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    t.canvas = MakeCanvas("Canvas", 1);
    t.other = MakeCanvas("Other", 0);
    t.panel = MakeImage("Panel", t.canvas, {0, 0}, {600, 400});
    t.image = MakeImage("Image", t.panel, {50, 20}, {100, 100});
    t.hidden = MakeImage("Hidden", t.panel, {-50, 0}, {80, 80});
    t.hidden->SetActive(false);
    t.nested = MakeRect("Nested", t.panel, {0, -100}, {200, 100});
    t.nested->AddComponent<Canvas>();
    MakeImage("InNested", t.nested, {0, 0}, {50, 50});
    t.spare = MakeImage("Spare", t.other, {0, 0}, {120, 120});
  }
  // What the frame draws, plus what a tap at a few points hits.
  std::vector<Seen> Look() {
    std::vector<Seen> seen;
    for (const UIDrawItem& i : ui().BuildDrawList().items)
      seen.push_back({i.object.Get(), i.screenRect, i.clipped, i.clipRect, i.color});
    for (Vec2 p : {Vec2{640, 360}, Vec2{680, 380}, Vec2{600, 360}, Vec2{640, 300}, Vec2{900, 500}})
      for (GameObject* go : ui().RaycastAll(p)) seen.push_back({go, Rect(p.x, p.y, 0, 0), false, {}, {}});
    return seen;
  }
  // What the cache kept must be what a fresh walk finds, and must show the change.
  void ExpectKeptIsFreshAndChanged(const std::vector<Seen>& before) {
    const std::vector<Seen> kept = Look();
    ui().ForgetCollectedElements();
    const std::vector<Seen> fresh = Look();
    EXPECT_EQ(kept, fresh);
    EXPECT_FALSE(fresh == before) << "the change must show in what is drawn or hit";
  }
  Tree t;
};

TEST_F(ElementCache, EveryChangeTheWalkReadsIsSeen) {
  const std::vector<Change> changes = {
      {"an image added", [this](Tree& t) { MakeImage("New", t.panel, {0, 50}, {30, 30}); }},
      {"an image destroyed", [](Tree& t) { Object::Destroy(t.image); }},
      {"a graphic disabled", [](Tree& t) { t.image->GetComponent<Image>()->SetEnabled(false); }},
      {"an object activated", [](Tree& t) { t.hidden->SetActive(true); }},
      {"an object deactivated", [](Tree& t) { t.image->SetActive(false); }},
      {"a rect moved", [](Tree& t) { t.image->GetComponent<RectTransform>()->anchoredPosition = {-80, 30}; }},
      {"a rect resized", [](Tree& t) { t.panel->GetComponent<RectTransform>()->sizeDelta = {300, 300}; }},
      {"a rect re-anchored", [](Tree& t) { t.image->GetComponent<RectTransform>()->anchorMin = {0, 0}; }},
      {"a pivot moved", [](Tree& t) { t.panel->GetComponent<RectTransform>()->pivot = {0, 0}; }},
      {"a Transform moved (a tween)", [](Tree& t) { t.image->transform()->SetLocalPosition({10, 10, 0}); }},
      {"a Transform scaled", [](Tree& t) { t.panel->transform()->SetLocalScale({0.5f, 0.5f, 1}); }},
      {"a Transform rotated",
       [](Tree& t) { t.panel->transform()->SetLocalRotation(glm::angleAxis(0.5f, Vec3(0, 0, 1))); }},
      {"siblings reordered", [](Tree& t) { t.image->transform()->SetAsLastSibling(); }},
      {"an object moved to another canvas", [](Tree& t) { t.image->transform()->SetParent(t.other->transform(), false); }},
      {"a group's alpha", [](Tree& t) { t.panel->AddComponent<CanvasGroup>()->alpha = 0.25f; }},
      {"a graphic destroyed", [](Tree& t) { Object::Destroy(t.image->GetComponent<Image>()); }},
      {"a group lets taps through", [](Tree& t) { t.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"a mask added",
       [](Tree& t) {
         t.image->transform()->SetParent(t.nested->transform(), false);
         t.nested->AddComponent<RectMask2D>();
       }},
      {"a mask hides its graphic", [](Tree& t) { t.panel->AddComponent<Mask>()->showMaskGraphic = false; }},
      {"a nested canvas disabled", [](Tree& t) { t.nested->GetComponent<Canvas>()->SetEnabled(false); }},
      {"canvas order swapped", [](Tree& t) { t.other->GetComponent<Canvas>()->sortingOrder = 5; }},
      {"a root canvas disabled", [](Tree& t) { t.other->GetComponent<Canvas>()->SetEnabled(false); }},
      {"the screen resized", [](Tree&) { Screen::SetSize(1000, 1000); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Frames(1);
    const std::vector<Seen> before = Look();
    c.apply(t);
    Frames(1);
    ExpectKeptIsFreshAndChanged(before);
  }
}

TEST_F(ElementCache, ChangesAfterSomeObjectWasFreedAreSeen) {
  // Once any object has been freed since the walk, the cache may no longer
  // read its records blindly; it follows the lists from their heads instead.
  const std::vector<Change> changes = {
      {"siblings reordered", [](Tree& t) { t.image->transform()->SetAsLastSibling(); }},
      {"a graphic disabled", [](Tree& t) { t.image->GetComponent<Image>()->SetEnabled(false); }},
      {"a rect moved", [](Tree& t) { t.image->GetComponent<RectTransform>()->anchoredPosition = {-80, 30}; }},
      {"an image added", [this](Tree& t) { MakeImage("New", t.panel, {0, 50}, {30, 30}); }},
      {"an object activated", [](Tree& t) { t.hidden->SetActive(true); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Frames(1);
    const std::vector<Seen> before = Look();
    Object::Destroy(Make("Elsewhere"));
    Frames(1);  // freed at the end of this frame, after the UI's pass
    c.apply(t);
    ExpectKeptIsFreshAndChanged(before);  // the first look since the object went
  }
}

TEST_F(ElementCache, LaterChangesToTheSameFieldsAreSeenToo) {
  // Fields of components already watched, changed one at a time on later
  // frames (a fade, a slide, a blink), with quiet frames between.
  auto* group = t.panel->AddComponent<CanvasGroup>();
  auto* mask = t.panel->AddComponent<Mask>();
  auto* rect = t.image->GetComponent<RectTransform>();
  const std::vector<std::function<void()>> steps = {
      [&] { group->alpha = 0.5f; },
      [&] { group->blocksRaycasts = false; },
      [&] { group->ignoreParentGroups = true, group->alpha = 1.0f; },
      [&] { rect->anchoredPosition = {10, 0}; },
      [&] { mask->showMaskGraphic = false; },
      [&] { rect->anchoredPosition = {50, 20}; },
  };
  Frames(1);
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::vector<Seen> before = Look();
    steps[i]();
    Frames(1);
    const std::vector<Seen> kept = Look();
    ui().ForgetCollectedElements();
    EXPECT_EQ(kept, Look()) << "step " << i;
    Frames(1);
  }
}

}  // namespace
}  // namespace sniper::test
