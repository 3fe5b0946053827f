/*
 * Runs the off-screen indicator manager in a small scene and checks where its arrows end up. A
 * test registers target transforms under a style index, advances frames so that the manager can
 * place its arrows, then looks up the tracked record with Find. Two things are compared: the
 * position and angle in that record, and the place where the arrow's own layout draws it. The
 * second catches a correct calculation that is wrongly applied to the canvas.
 */
#include "platform/services/OffScreenIndicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

// A main camera at the origin looking along +z on a 1280 x 720 screen, and a
// HUD canvas whose child carries the indicator manager: style 0 shows edge
// arrows only, style 1 also marks targets in view.
class IndicatorTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Camera::SetScreenSize(1280, 720);
    GameObject* camObj = Make("Main Camera");
    camObj->SetTag("MainCamera");
    camera = camObj->AddComponent<Camera>();
    GameObject* canvasObj = Make("HUD");
    canvasObj->AddComponent<Canvas>();
    GameObject* holder = Make("Indicators");
    holder->transform()->SetParent(canvasObj->transform(), false);
    auto* rt = holder->AddComponent<RectTransform>();
    // Anchored to both corners with no extra size, the holder fills the canvas, so arrow positions
    // cover the whole screen.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    manager = holder->AddComponent<OffScreenIndicator>();
    // Arrows stay 40 pixels inside the screen, which on 1280 x 720 gives x from 40 to 1240 and y
    // from 40 to 680. The expected positions below come from these limits.
    manager->edgeMargin = 40;
    manager->indicators.resize(2);
    manager->indicators[1].showOnScreen = true;
  }

  Transform* Target(const Vec3& at) {
    GameObject* go = Make("Target");
    go->transform()->SetPosition(at);
    return go->transform();
  }

  // Where the arrow's image is drawn, from its own layout.
  Vec2 DrawnCentre(const OffScreenIndicator::Tracked& t) {
    // Taken from the RectTransform and not from the record, so it is independent of
    // screenPosition.
    return t.arrow->GetComponent<RectTransform>()->GetScreenRect().center();
  }

  Camera* camera = nullptr;
  OffScreenIndicator* manager = nullptr;
};

struct EdgeCase {
  const char* name;
  Vec3 target;
  Vec2 arrowAt;  // pixels
  float angle;   // degrees from pointing up, counter-clockwise
};

TEST_F(IndicatorTest, ArrowsSitOnTheScreenEdgeTowardsTargetsOutOfView) {
  // A target to the right meets the right limit at half height, (1240, 360). One straight behind
  // has no sideways direction to follow; it is expected at the bottom centre, pointing down.
  const EdgeCase cases[] = {
      {"right", {50, 0, 10}, {1240, 360}, -90},
      {"above", {0, 50, 10}, {640, 680}, 0},
      {"left behind", {-5, 0, -10}, {40, 360}, 90},
      {"straight behind", {0, 0, -10}, {640, 40}, 180},
  };
  for (const auto& c : cases) {
    Transform* t = Target(c.target);
    manager->AddIndicator(t, 0);
    Frames(1);
    const auto* tracked = manager->Find(t);
    ASSERT_NE(tracked, nullptr) << c.name;
    ASSERT_TRUE(tracked->shown) << c.name;
    EXPECT_FALSE(tracked->onScreen) << c.name;
    EXPECT_NEAR(tracked->screenPosition.x, c.arrowAt.x, 0.5f) << c.name;
    EXPECT_NEAR(tracked->screenPosition.y, c.arrowAt.y, 0.5f) << c.name;
    // Compared as a difference of angles, so that 180 and -180 count as the same direction.
    EXPECT_NEAR(Mathf::DeltaAngle(tracked->angle, c.angle), 0.0f, 0.1f) << c.name;
    const Vec2 drawn = DrawnCentre(*tracked);
    EXPECT_NEAR(drawn.x, c.arrowAt.x, 0.5f) << c.name;
    EXPECT_NEAR(drawn.y, c.arrowAt.y, 0.5f) << c.name;
    manager->RemoveIndicator(t);
  }
}

TEST_F(IndicatorTest, TargetsInViewHideTheArrowUnlessTheStyleMarksThem) {
  Transform* plain = Target({2, 1, 10});
  // Same place as the plain target, so the style is all that can make the two results differ.
  Transform* marked = Target({2, 1, 10});
  manager->AddIndicator(plain, 0);
  manager->AddIndicator(marked, 1);
  Frames(1);
  EXPECT_TRUE(manager->Find(plain)->onScreen);
  EXPECT_FALSE(manager->Find(plain)->shown);
  const auto* m = manager->Find(marked);
  ASSERT_TRUE(m->shown);
  const Vec3 expected = camera->WorldToScreenPoint(marked->position());
  EXPECT_NEAR(DrawnCentre(*m).x, expected.x, 0.5f);
  EXPECT_NEAR(DrawnCentre(*m).y, expected.y, 0.5f);

  // Walking out of view brings the plain target's arrow up.
  plain->SetPosition({-80, 1, 10});
  Frames(1);
  EXPECT_TRUE(manager->Find(plain)->shown);
  EXPECT_TRUE(manager->Find(plain)->arrow->activeInHierarchy());
}

// The steps are not undone, so each runs on top of those before it, and the expected point is
// worked out anew from the camera in use. A projection kept from an earlier frame would fail at
// the first step whose change it misses. The last step halves both screen sides, so the aspect
// ratio stays the same and only the pixel size can reveal the change.
TEST_F(IndicatorTest, MarksFollowEveryChangeToTheCameraAndTheScreen) {
  Transform* marked = Target({1, 0.5f, 10});
  manager->AddIndicator(marked, 1);
  GameObject* rig = Make("Rig");
  camera->transform()->SetParent(rig->transform(), false);
  Camera* other = Make("Second Camera")->AddComponent<Camera>();
  other->transform()->SetPosition({0.5f, 0, -2});
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"another camera", [&] { manager->cam = other; }},
      {"back to the main camera", [&] { manager->cam = nullptr; }},
      {"the camera turned", [&] { camera->transform()->Rotate({0, 3, 0}); }},
      {"its parent moved", [&] { rig->transform()->SetPosition({0.3f, 0.2f, 0}); }},
      {"the field of view", [&] { camera->fieldOfView = 40; }},
      {"the clip planes", [&] { camera->nearClipPlane = 1.0f; }},
      {"orthographic", [&] { camera->orthographic = true; }},
      {"the viewport", [&] { camera->rect = {0.1f, 0, 0.8f, 1}; }},
      {"the screen, at the same aspect", [] { Camera::SetScreenSize(640, 360); }},
  };
  for (const Step& st : steps) {
    st.change();
    Frames(1);
    // With no camera set on the manager, the one tagged MainCamera is expected to be used.
    Camera* used = manager->cam.Get() ? manager->cam.Get() : camera;
    const auto* m = manager->Find(marked);
    ASSERT_TRUE(m->shown) << st.what;
    const Vec3 expected = used->WorldToScreenPoint(marked->position());
    EXPECT_FLOAT_EQ(m->screenPosition.x, expected.x) << st.what;
    EXPECT_FLOAT_EQ(m->screenPosition.y, expected.y) << st.what;
  }
}

// One style for both looks: one arrow object switching sprite at the screen
// edge, upright again once the target is back in view.
TEST_F(IndicatorTest, AStyleWithBothLooksSwitchesSpriteAtTheEdge) {
  IndicatorStyle& both = manager->indicators[1];
  both.arrowSprite = std::make_shared<Sprite>();
  both.onScreenSprite = std::make_shared<Sprite>();
  Transform* target = Target({2, 1, 10});
  manager->AddIndicator(target, 1);
  struct Step {
    Vec3 at;
    bool onScreen;
  };
  // Into view, out and back again: the third step catches an arrow that keeps its edge sprite or
  // rotation after the return.
  const Step steps[] = {{{2, 1, 10}, true}, {{-80, 1, 10}, false}, {{2, 1, 10}, true}};
  for (const Step& st : steps) {
    target->SetPosition(st.at);
    Frames(1);
    const auto* t = manager->Find(target);
    ASSERT_TRUE(t->shown);
    EXPECT_EQ(t->onScreen, st.onScreen);
    EXPECT_EQ(t->image->sprite, st.onScreen ? both.onScreenSprite : both.arrowSprite);
    // The arrow object is turned as the record says: upright in view, towards the target out of it.
    const float expected = st.onScreen ? 0.0f : t->angle;
    if (!st.onScreen) {
      EXPECT_NEAR(t->angle, 90.0f, 1.0f);  // pointing left
    }
    const float turned = Quaternion::EulerAngles(t->arrow->transform()->localRotation()).z;
    // Brings the difference into 0 to 360, and the next line takes the shorter way round. For
    // example, 270 against -90 gives 1080, which wraps to 0, and 359.995 counts as 0.005.
    const float off = std::fmod(turned - expected + 720.0f, 360.0f);
    EXPECT_NEAR(std::min(off, 360.0f - off), 0.0f, 1e-2f);
  }
}

TEST_F(IndicatorTest, RemovedOrDestroyedTargetsLoseTheirArrows) {
  Transform* removed = Target({50, 0, 10});
  Transform* destroyed = Target({-50, 0, 10});
  manager->AddIndicator(removed, 0);
  manager->AddIndicator(destroyed, 0);
  // Adding a target twice must not create a second record or arrow, hence the expected count of
  // two.
  manager->AddIndicator(removed, 0);  // tracked once
  Frames(1);
  ASSERT_EQ(manager->tracked().size(), 2u);
  // Copied before removal, because the records that hold the arrows are gone afterwards. A Ref
  // reads null once its object is destroyed, so these show that the arrow objects went too.
  Ref<GameObject> arrowA = manager->Find(removed)->arrow;
  Ref<GameObject> arrowB = manager->Find(destroyed)->arrow;
  manager->RemoveIndicator(removed);
  Object::Destroy(destroyed->gameObject());
  Frames(2);
  EXPECT_TRUE(manager->tracked().empty());
  EXPECT_EQ(arrowA.Get(), nullptr);
  EXPECT_EQ(arrowB.Get(), nullptr);
}

TEST_F(IndicatorTest, AnUnknownStyleIsLoggedAndNotTracked) {
  Transform* t = Target({50, 0, 10});
  // The fixture has styles 0 and 1, so 5 is out of range. The log must name both the index and the
  // manager's object, so that the faulty scene entry can be found.
  manager->AddIndicator(t, 5);
  EXPECT_FALSE(manager->HasIndicator(t));
  EXPECT_TRUE(log->ContainsSubstring("style 5"));
  EXPECT_TRUE(log->ContainsSubstring("Indicators"));
}

}  // namespace
}  // namespace sniper
