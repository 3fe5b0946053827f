// Decorative widgets: tweened fades, slides, swings and scales that restart
// cleanly on every activation, the fan, the billboard reel and the flicker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "levels/BillboardMove.h"
#include "levels/Lightflicker.h"
#include "levels/SetTextureOffset.h"
#include "levels/SimpleFade.h"
#include "levels/SimpleMove.h"
#include "levels/SimpleRotate.h"
#include "levels/SimpleScale.h"
#include "levels/animHandle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

// Runs small animated widgets against simulated time and reads back the transform, alpha, light or
// material they drive. Widget() returns the component and hands its object back through go, still
// inactive, so a test can set fields and add companion components first. SetActive(true) then
// starts the widget, and Advance (seconds) or Frames (frames) moves time on. Frames last 1/60 s
// unless frameStep is changed, so the tolerances on tweened values allow for a frame or two of
// drift.
class DecorTest : public test::EngineFixture {
 protected:
  // An object built inactive, so its widget is configured before it starts.
  template <typename W>
  W* Widget(GameObject*& go, const char* name) {
    go = Make(name);
    go->SetActive(false);
    return go->AddComponent<W>();
  }
};

TEST_F(DecorTest, SimpleMoveWaitsItsTimeSlidesAndIsBackAtTheStartWhenHidden) {
  GameObject* panel;
  auto* move = Widget<SimpleMove>(panel, "Panel");
  panel->transform()->SetLocalPosition(Vec3(-50, 0, 0));
  move->finalPosition = Vec3(50, 0, 0);
  move->time = 1.0f;
  // The second showing starts from wherever the first left the panel: without the reset on hiding
  // it would begin at 50, and the check at 0.95 s would fail.
  for (int showing = 0; showing < 2; ++showing) {
    panel->SetActive(true);
    Advance(0.95);
    EXPECT_EQ(panel->transform()->localPosition().x, -50.0f) << showing;
    // Now 1.5 s in: after the one-second wait the slide is half done, midway between -50 and 50.
    // It ends at 2 s, which the next step passes at 2.05 s.
    Advance(0.55);
    EXPECT_NEAR(panel->transform()->localPosition().x, 0.0f, 4.0f) << showing;
    Advance(0.55);
    EXPECT_EQ(panel->transform()->localPosition().x, 50.0f) << showing;
    panel->SetActive(false);
    EXPECT_EQ(panel->transform()->localPosition().x, -50.0f) << showing;
    EXPECT_EQ(Tween::Count(panel), 0) << showing;
  }
}

TEST_F(DecorTest, SimpleFadePingPongsWhenLoopedAndHoldsItsTargetOtherwise) {
  for (bool loop : {true, false}) {
    GameObject* panel;
    auto* fade = Widget<SimpleFade>(panel, "Fade");
    auto* group = panel->AddComponent<CanvasGroup>();
    fade->alphaSizeFrom = 0.0f;
    fade->alphaSizeTo = 1.0f;
    fade->isLoop = loop;
    panel->SetActive(true);
    Advance(1.0);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f) << loop;
    // Alpha 0.5 after one second means the full fade takes 2 s. At 3 s a looped fade has reached 1
    // and come half way back, while a single one rests at 1.
    Advance(2.0);
    EXPECT_NEAR(group->alpha, loop ? 0.5f : 1.0f, 0.02f) << loop;
    // Shown again: one fade from the start, not two fighting.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(Tween::Count(panel), 1) << loop;
    // A quarter of the 2 s fade gives 0.25, so it began again at alphaSizeFrom and not at the
    // alpha it had when hidden.
    Advance(0.5);
    EXPECT_NEAR(group->alpha, 0.25f, 0.02f) << loop;
  }
}

TEST_F(DecorTest, SimpleRotateSwingsAboutTheWorldVerticalAndBack) {
  GameObject* sign;
  auto* rotate = Widget<SimpleRotate>(sign, "Sign");
  EXPECT_EQ(rotate->easeType, EaseType::EaseOutElastic);
  // An elastic ease overshoots and swings around its target; a linear one makes the angle at a
  // given moment predictable.
  rotate->easeType = EaseType::Linear;
  rotate->angle = 90;
  rotate->time = 1;
  // Tilted: the swing is about the world's vertical, not the sign's own axis.
  sign->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
  sign->SetActive(true);
  // The forward of a sign pitched by 30 degrees has a horizontal length of cos 30, about 0.866. A
  // quarter turn about the world's vertical puts 0.866 on x; about the sign's own up axis it would
  // put 1.0 there.
  const float c30 = std::cos(30 * Mathf::Deg2Rad);
  float furthest = 0;  // how far forward came round towards the right
  for (int i = 0; i < 66; ++i) {
    Frames(1);
    furthest = std::max(furthest, sign->transform()->forward().x);
  }
  EXPECT_NEAR(furthest, c30, 0.005f);  // a quarter turn about the vertical, the tilt kept
  Advance(0.9);
  EXPECT_NEAR(sign->transform()->forward().z, c30, 0.01f);  // and back
  EXPECT_NEAR(sign->transform()->forward().x, 0.0f, 0.05f);
}

TEST_F(DecorTest, SimpleScaleGrowsOnceOrBackAndForth) {
  for (bool loop : {false, true}) {
    GameObject* badge;
    auto* scale = Widget<SimpleScale>(badge, "Badge");
    scale->finalSize = Vec3(2, 2, 2);
    scale->time = 1.0f;
    scale->isLoop = loop;
    badge->SetActive(true);
    // Half a second past the one-second growth: a looped badge is half way back from 2 to 1, a
    // single one stays at 2.
    Advance(1.5);
    EXPECT_NEAR(badge->transform()->localScale().x, loop ? 1.5f : 2.0f, 0.03f) << loop;
  }
}

TEST_F(DecorTest, TheFanTurnsFortyDegreesEveryFrameWhateverTheFrameTime) {
  GameObject* holder;
  auto* anim = Widget<animHandle>(holder, "Ceiling");
  GameObject* fan = Make("Fan");
  fan->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // its own up is the world's left
  anim->Fan = fan;
  holder->SetActive(true);
  frameStep = 1.0 / 20.0;
  Frames(2);
  // Two frames of 40 degrees. The turn is multiplied on the right, which makes it about the fan's
  // own up axis; on the left it would be about the world's.
  const Quat expected = Quaternion::Euler(0, 0, 90) * Quaternion::AngleAxis(80, Vec3(0, 1, 0));
  EXPECT_NEAR(Quaternion::Angle(fan->transform()->rotation(), expected), 0.0f, 0.05f);
}

TEST_F(DecorTest, TheBillboardScrollsItsOwnMaterialAndTheLightFlickersWithinItsRange) {
  GameObject* board;
  auto* reel = Widget<BillboardMove>(board, "Board");
  auto shared = std::make_shared<Material>();
  auto* renderer = board->AddComponent<MeshRenderer>();
  renderer->sharedMaterials = {shared};
  reel->scrollSpeed = 0.25f;
  GameObject* lamp;
  auto* flicker = Widget<Lightflicker>(lamp, "Lamp");
  auto* light = lamp->AddComponent<Light>();
  board->SetActive(true);
  lamp->SetActive(true);

  // The start values are the wrong way round, so the first sample between them sets both.
  float lowest = 10, highest = -10;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    lowest = std::min(lowest, light->intensity);
    highest = std::max(highest, light->intensity);
  }
  // The offset follows total game time: 240 frames of 1/60 s move it by 1.0, without wrapping. The
  // shared material must stay at zero, or other renderers using it would scroll too.
  EXPECT_NEAR(renderer->material()->mainTextureOffset().x, Time::time() * 0.25f, 1e-4f);
  EXPECT_EQ(shared->mainTextureOffset(), Vec2(0, 0));
  EXPECT_GE(lowest, flicker->minFlickerIntensity);
  EXPECT_LE(highest, flicker->maxFlickerIntensity);
  EXPECT_GT(highest - lowest, 0.2f);  // it does flicker
}

TEST_F(DecorTest, SetTextureOffsetPutsTheTimeScaleBackToOne) {
  Time::SetTimeScale(0.0f);
  GameObject* go;
  Widget<SetTextureOffset>(go, "Reset");
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace sniper
