/*
 * Exercises tweens from the bottom up: the easing curves as plain functions, then tweens stepped
 * frame by frame on GameObjects, then moves described by a table of keys and values. A typical
 * test starts a tween, advances the engine and reads the transform, scale or alpha back. Values in
 * mid-flight are compared with a tolerance because time moves in whole frames, while end values
 * are read a little past the duration and must match the target. The returned handle tells whether
 * a tween still runs; completion arrives through a callback or, for table moves, as a message to a
 * component.
 */
#include "platform/services/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace sniper {

// Receives the completion message of hash-table moves.
class TweenListener : public Behaviour {
 public:
  int arrivals = 0;
  void OnArrived() { ++arrivals; }
  // The method name registered here is the text the hash-table test passes as "oncomplete"; the
  // two must stay the same for the message to arrive.
  static void Reflect(TypeBuilder<TweenListener>& t) {
    t.Field("arrivals", &TweenListener::arrivals).Method("OnArrived", &TweenListener::OnArrived);
  }
};
SNIPER_COMPONENT(TweenListener)

namespace {

using test::EngineFixture;

struct EaseCase {
  EaseType type;
  float t;
  float expected;
};

TEST(Easing, CurvesHaveTheirShapeAndNamesReadBack) {
  // The expected values follow from the formulas. EaseInOutQuad at 0.25 is 2 * 0.25^2 = 0.125 and
  // at 0.75 mirrors it as 1 - 0.125 = 0.875; EaseOutSine at 0.5 is sin(45 degrees); EaseOutBounce
  // at 0.5 lies in the second arc, 0.015625 above that arc's low point of 0.75.
  const EaseCase cases[] = {
      {EaseType::Linear, 0.25f, 0.25f},        {EaseType::EaseInQuad, 0.5f, 0.25f},
      {EaseType::EaseOutQuad, 0.5f, 0.75f},    {EaseType::EaseInOutQuad, 0.25f, 0.125f},
      {EaseType::EaseInOutQuad, 0.75f, 0.875f}, {EaseType::EaseInCubic, 0.5f, 0.125f},
      {EaseType::EaseOutCubic, 0.5f, 0.875f},  {EaseType::EaseOutSine, 0.5f, 0.70710678f},
      {EaseType::EaseOutBounce, 0.5f, 0.765625f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-5f) << EaseName(c.type) << " at " << c.t;

  // Back curves overshoot, elastic ones swing past the target before settling.
  EXPECT_LT(Ease(EaseType::EaseInBack, 0.3f), 0.0f);
  EXPECT_GT(Ease(EaseType::EaseOutBack, 0.7f), 1.0f);
  EXPECT_GT(Ease(EaseType::EaseOutElastic, 0.15f), 1.0f);

  // Walks the enum by number, which needs its values to run without gaps from 0 to Spring. A type
  // added after Spring would not be covered until this bound moves.
  for (int i = 0; i <= static_cast<int>(EaseType::Spring); ++i) {
    const auto type = static_cast<EaseType>(i);
    // Starts as Linear so that, for the other types, a lookup that returns true without writing
    // its result is caught.
    EaseType back = EaseType::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(type), back)) << i;
    EXPECT_EQ(back, type);
    // Exact on purpose at both ends: a tween can land on its target without error only if the
    // curve gives precisely 0 and 1 there.
    EXPECT_EQ(Ease(type, 0.0f), 0.0f) << EaseName(type);
    EXPECT_EQ(Ease(type, 1.0f), 1.0f) << EaseName(type);
    // Near the ends the curve is near the ends: no jump on the last frame.
    EXPECT_NEAR(Ease(type, 0.999f), 1.0f, 0.05f) << EaseName(type);
  }
  EaseType unused;
  EXPECT_FALSE(EaseFromName("easeSideways", unused));
}

class TweenTest : public EngineFixture {};

TEST_F(TweenTest, MoveWaitsOutItsDelayLandsExactlyAndCompletesOnce) {
  GameObject* go = Make("Panel");
  go->transform()->SetLocalPosition({0, 2, 3});
  int completions = 0;
  TweenHandle h = Tween::MoveLocalX(go, 10.0f, 1.0f).SetDelay(0.5f).SetOnComplete([&] { ++completions; });

  Advance(0.45);
  EXPECT_EQ(go->transform()->localPosition().x, 0.0f);
  EXPECT_TRUE(h.isRunning());
  // 0.45 + 0.55 = 1.0 s since the start; less the 0.5 s delay, half of the 1 s leg has run, which
  // puts x at 5 of 10.
  Advance(0.55);  // half-way through the leg
  EXPECT_NEAR(go->transform()->localPosition().x, 5.0f, 0.2f);
  // The other coordinates are not the tween's: a change to them stays.
  go->transform()->SetLocalPosition({go->transform()->localPosition().x, 7, 3});
  // 1.52 s in total, just past the end at 1.5 s. x must be exactly 10, and the y of 7 set in
  // mid-flight must survive the last write.
  Advance(0.52);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(10, 7, 3));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.isRunning());
  // A further second shows that a finished tween does not report completion again.
  Advance(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(go));
}

struct LoopCase {
  LoopType loop;
  double at;       // seconds after the start
  float expected;  // scale x
};

TEST_F(TweenTest, LoopsRepeatOrReverseAndNeverComplete) {
  // Scale x goes from 1 to 2 in one second. At 1.9 s PingPong is 0.9 into its way back, 2 - 0.9 =
  // 1.1, while Loop has restarted and is 0.9 into a second run, 1 + 0.9 = 1.9. Without a loop the
  // scale stays at 2.
  const LoopCase cases[] = {
      {LoopType::PingPong, 0.5, 1.5f}, {LoopType::PingPong, 1.5, 1.5f}, {LoopType::PingPong, 1.9, 1.1f},
      {LoopType::PingPong, 2.5, 1.5f}, {LoopType::Loop, 1.5, 1.5f},     {LoopType::Loop, 1.9, 1.9f},
      {LoopType::None, 1.5, 2.0f},
  };
  for (const auto& c : cases) {
    GameObject* go = Make("Scaled");
    bool completed = false;
    Tween::Scale(go, {2, 2, 2}, 1.0f).SetLoop(c.loop).SetOnComplete([&] { completed = true; });
    Advance(c.at);
    EXPECT_NEAR(go->transform()->localScale().x, c.expected, 0.03f) << static_cast<int>(c.loop) << " at " << c.at;
    EXPECT_EQ(completed, c.loop == LoopType::None) << static_cast<int>(c.loop);
    // The callback holds a reference to completed, which ends with this pass of the loop, and the
    // looping tweens would not stop by themselves; destroying the object ends them in time.
    Object::DestroyImmediate(go);
  }
}

TEST_F(TweenTest, PingPongWithALegCountEndsBackAtTheStart) {
  GameObject* go = Make("Scaled");
  int completions = 0;
  // The count is in legs, not round trips: 0.5 s out to 3 and 0.5 s back to 1, finished at 1.0 s.
  // Completion comes once for the whole run, not once for each leg.
  Tween::Scale(go, {3, 3, 3}, 0.5f).SetLoopPingPong(2).SetOnComplete([&] { ++completions; });
  Advance(1.2);
  EXPECT_EQ(go->transform()->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EaseOutBackOvershootsTheTargetThenSettlesOnIt) {
  GameObject* go = Make("Content");
  // The target is negative, so overshooting means passing below -100; the curve test above finds
  // EaseOutBack beyond 1 at the same 0.7.
  Tween::MoveLocalX(go, -100.0f, 1.0f).SetEase(EaseType::EaseOutBack);
  Advance(0.7);
  EXPECT_LT(go->transform()->localPosition().x, -100.0f);
  Advance(0.35);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, -100.0f);
}

TEST_F(TweenTest, RotateAroundTurnsAboutAWorldAxisThroughItselfOrAPivot) {
  GameObject* spinner = Make("Spinner");
  spinner->transform()->SetPosition({4, 0, 0});
  // Without a pivot the object turns in place: its position stays (4, 0, 0) while its forward
  // direction swings from +z to +x.
  Tween::RotateAround(spinner, {0, 1, 0}, 90.0f, 1.0f);
  GameObject* orbiter = Make("Orbiter");
  orbiter->transform()->SetPosition({0, 0, 5});
  // With a pivot the position is carried along as well: a quarter turn about the y axis through
  // the origin takes (0, 0, 5) to (5, 0, 0).
  Tween::RotateAround(orbiter, {0, 1, 0}, 90.0f, 1.0f).SetPivot({0, 0, 0});
  Advance(1.05);
  const Vec3 f = spinner->transform()->forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);  // forward turned towards the right
  EXPECT_NEAR(f.z, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(spinner->transform()->position() - Vec3(4, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(orbiter->transform()->position() - Vec3(5, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(TweenTest, AlphaFadesACanvasGroupOrElseTheGraphicsColour) {
  GameObject* panel = Make("Panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  // SetFrom replaces the current alpha as the starting value, so this fade covers 0 to 1 whatever
  // the group held. The icon's fade below starts from the alpha its colour already has.
  Tween::Alpha(panel, 1.0f, 2.0f).SetFrom(0.0f);
  GameObject* icon = Make("Icon");
  auto* image = icon->AddComponent<Image>();
  Tween::Alpha(icon, 0.0f, 2.0f);
  Frames(1);
  EXPECT_NEAR(group->alpha, 0.0f, 0.02f);
  Advance(1.0);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  Advance(1.05);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(image->color.a, 0.0f);

  GameObject* bare = Make("Bare");
  // With neither a CanvasGroup nor a graphic there is nothing to fade: the handle comes back not
  // running and the log names the object.
  EXPECT_FALSE(Tween::Alpha(bare, 0.0f, 1.0f).isRunning());
  EXPECT_TRUE(log->ContainsSubstring("Bare"));
}

TEST_F(TweenTest, PauseHoldsGameTimeTweensButNotRealTimeOnes) {
  GameObject* a = Make("GameTime");
  GameObject* b = Make("RealTime");
  Tween::MoveLocalX(a, 1.0f, 1.0f);
  Tween::MoveLocalX(b, 1.0f, 1.0f).SetIgnoreTimeScale();
  // At scale 0 game time stands still, so only the tween that ignores the scale moves; thirty
  // frames take it about half-way through its second.
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(a->transform()->localPosition().x, 0.0f);
  EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 0.02f);
  // The scale is static state, so it is put back for whatever runs next.
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, CancelAndDestructionStopWithoutCompletion) {
  GameObject* a = Make("Cancelled");
  GameObject* b = Make("Destroyed");
  int completions = 0;
  TweenHandle ha = Tween::MoveLocalX(a, 1.0f, 1.0f).SetOnComplete([&] { ++completions; });
  TweenHandle hb = Tween::MoveLocalX(b, 1.0f, 1.0f).SetOnComplete([&] { ++completions; });
  Advance(0.5);
  ha.Cancel();
  Object::Destroy(b);
  // Read after Cancel, so the equality below means that not one further frame wrote to the
  // position.
  const float stoppedAt = a->transform()->localPosition().x;
  Advance(1.0);
  EXPECT_EQ(a->transform()->localPosition().x, stoppedAt);
  EXPECT_FALSE(ha.isRunning());
  EXPECT_FALSE(hb.isRunning());
  hb.SetDelay(1.0f).Cancel();  // a handle to a tween gone with its object is harmless
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ACompletionCallbackCanChainTheNextTweenOnTheSameObject) {
  GameObject* go = Make("Chained");
  // Several tweens on one object, so the chained one is added mid-pass.
  Tween::MoveLocalY(go, 1.0f, 5.0f);
  // The y and z tweens last 5 s and are still running when the test ends at 1.1 s, which is why
  // the final count is 2: both x tweens are done by then.
  Tween::MoveLocalZ(go, 1.0f, 5.0f);
  // The first leg ends at x = 1 after 0.5 s, and the callback starts a second from there to 3. At
  // 0.75 s that one is half-way, at x = 2.
  Tween::MoveLocalX(go, 1.0f, 0.5f).SetOnComplete([go] { Tween::MoveLocalX(go, 3.0f, 0.5f); });
  Advance(0.75);
  EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 0.1f);
  Advance(0.35);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.0f);
  EXPECT_EQ(Tween::Count(go), 2);
}

TEST_F(TweenTest, HashTableMoveReadsItsKeysAndSendsTheCompletionMessage) {
  GameObject* content = Make("Content");
  content->transform()->SetLocalPosition({-10, 5, 0});
  GameObject* receiver = Make("Receiver");
  auto* listener = receiver->AddComponent<TweenListener>();
  // Only "x" is given, so y and z must keep their 5 and 0. Delay and time add up to 0.9 s, and the
  // two advances below reach 0.95 s.
  TweenHandle h = Tween::MoveTo(content, Tween::Hash("x", -1249, "time", 0.8, "delay", 0.1, "easetype", "easeOutBack",
                                                     "looptype", "none", "islocal", true, "oncomplete", "OnArrived",
                                                     "oncompletetarget", receiver));
  ASSERT_TRUE(h.isRunning());
  Advance(0.5);
  EXPECT_LT(content->transform()->localPosition().x, -10.0f);
  Advance(0.45);
  EXPECT_EQ(content->transform()->localPosition(), Vec3(-1249, 5, 0));
  EXPECT_EQ(listener->arrivals, 1);
}

TEST_F(TweenTest, HashTableMoveRejectsBadTablesNamingObjectAndKey) {
  GameObject* go = Make("Strip");
  struct Bad {
    TweenHash hash;
    const char* mentions;
  };
  // Each table is wrong in one way: an unknown key, text where a number belongs, an unknown ease
  // name, no target coordinate, and a negative duration. The second member is what the log has to
  // mention.
  const Bad bad[] = {
      {Tween::Hash("x", 1, "tiem", 0.5), "'tiem'"},
      {Tween::Hash("x", "far", "time", 0.5), "'x'"},
      {Tween::Hash("x", 1, "easetype", "easeSideways"), "easeSideways"},
      {Tween::Hash("time", 0.5), "position"},
      {Tween::Hash("x", 1, "time", -1), "time"},
  };
  for (const auto& b : bad) {
    // Cleared for each table, so a message about an earlier one cannot satisfy the checks.
    log->Clear();
    EXPECT_FALSE(Tween::MoveTo(go, b.hash).isRunning()) << b.mentions;
    EXPECT_TRUE(log->ContainsSubstring("Strip")) << b.mentions;
    EXPECT_TRUE(log->ContainsSubstring(b.mentions)) << b.mentions;
  }
  // Time passes after the refusals to show that none of the tables left a tween behind that moves
  // the object later.
  Advance(1.0);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace sniper
