#include <gmock/gmock.h>
#include <functional>
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "tests/anim/AnimTestUtil.h"

namespace sniper::test {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

class AnimatorTest : public AnimatorFixture {};

// Two transitions watch the same trigger: the Any State one wins, the trigger
// is spent, and setting it twice beforehand still fires once.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnce) {
  Animator* a = Rig(R"({
    "parameters": [{"name": "Fire", "type": "Trigger"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "ShotA", "length": 0.2}, {"name": "ShotB", "length": 0.2}],
    "transitions": [
      {"from": "Any State", "to": "ShotA", "conditions": [{"parameter": "Fire"}]},
      {"from": "Idle", "to": "ShotB", "conditions": [{"parameter": "Fire"}]},
      {"from": "ShotA", "to": "Idle", "hasExitTime": true},
      {"from": "ShotB", "to": "Idle", "hasExitTime": true}]})");
  a->SetTrigger("Fire");
  a->SetTrigger("Fire");
  EXPECT_TRUE(a->GetBool("Fire"));
  EXPECT_THAT(Run(a, 1, 0.05f), ElementsAre("Idle", "ShotA"));
  EXPECT_FALSE(a->GetBool("Fire"));
  EXPECT_THAT(Run(a, 20, 0.05f), ElementsAre("ShotA", "Idle"));
}

// A trigger no transition of the current state uses waits, still set, until
// a state that uses it is reached; ResetTrigger withdraws it.
TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilUsedOrReset) {
  const char* json = R"({
    "parameters": [{"name": "Reload", "type": "Trigger"}, {"name": "Armed", "type": "Bool"}],
    "states": [{"name": "Holster", "loop": true}, {"name": "Ready", "loop": true}, {"name": "Reload", "length": 0.5}],
    "transitions": [
      {"from": "Holster", "to": "Ready", "conditions": [{"parameter": "Armed", "mode": "If"}]},
      {"from": "Ready", "to": "Reload", "conditions": [{"parameter": "Reload"}]},
      {"from": "Reload", "to": "Ready", "hasExitTime": true}]})";
  Animator* a = Rig(json);
  a->SetTrigger("Reload");
  EXPECT_THAT(Run(a, 30, 0.1f), ElementsAre("Holster"));
  EXPECT_TRUE(a->GetBool("Reload"));
  a->SetBool("Armed", true);
  EXPECT_THAT(Run(a, 2, 0.1f), ElementsAre("Holster", "Ready", "Reload"));
  EXPECT_FALSE(a->GetBool("Reload"));

  Animator* b = Rig(json);
  b->SetTrigger("Reload");
  b->ResetTrigger("Reload");
  b->SetBool("Armed", true);
  EXPECT_THAT(Run(b, 10, 0.1f), ElementsAre("Holster", "Ready"));
}

struct ExitCase {
  bool loop;
  float exitTime;
  double conditionAt;  // state time when the condition becomes true
  double switchAt;     // end of the step that enters B
};

// Steps of 1/8 s keep every time exact. Below 1 the exit point comes back
// once per loop, so a condition met after it waits for the next one; from 1
// on it holds for good.
TEST_F(AnimatorTest, ExitTimeWithConditions) {
  const ExitCase cases[] = {
      {false, 0.75f, 0.0, 0.75},
      {true, 0.5f, 0.0, 0.5},
      {true, 0.5f, 0.625, 1.5},
      {false, 0.75f, 0.875, 1.75},
      {false, 1.0f, 0.25, 1.0},
      {false, 1.0f, 1.5, 1.625},
      {true, 2.0f, 0.0, 2.0},
  };
  for (const ExitCase& c : cases) {
    Animator* a = Rig(Str(R"({"parameters": [{"name": "Go", "type": "Bool"}],
      "states": [{"name": "A", "loop": )", c.loop ? "true" : "false", R"(}, {"name": "B", "loop": true}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": )", c.exitTime,
                          R"(, "conditions": [{"parameter": "Go", "mode": "If"}]}]})"));
    double t = 0, entered = -1;
    while (t < 4 && entered < 0) {
      if (t >= c.conditionAt) a->SetBool("Go", true);
      a->Update(0.125f);
      t += 0.125;
      if (State(a) == "B") entered = t;
    }
    EXPECT_EQ(entered, c.switchAt) << "loop " << c.loop << " exitTime " << c.exitTime << " condition at "
                                   << c.conditionAt;
  }
}

// The time past the exit point is not lost: it is played in the destination
// (and counts towards the cross-fade), so frame length does not shift timing.
TEST_F(AnimatorTest, ExitTransitionCarriesOvershootAndReportsTheCrossFade) {
  Animator* a = Rig(R"({"states": [{"name": "A", "length": 1}, {"name": "B", "length": 2}],
    "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5, "duration": 0.5}]})");
  a->Update(0.6f);
  EXPECT_TRUE(a->IsInTransition(0));
  AnimatorStateInfo cur = a->GetCurrentAnimatorStateInfo(0), next = a->GetNextAnimatorStateInfo(0);
  EXPECT_TRUE(cur.IsName("A"));
  EXPECT_NEAR(cur.normalizedTime, 0.6f, 1e-5);
  EXPECT_TRUE(next.IsName("B"));
  EXPECT_NEAR(next.normalizedTime, 0.05f, 1e-5);  // 0.1 s of 2 s

  a->Update(0.4f);  // 0.1 + 0.4 s: the cross-fade is over
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.B"));
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).IsName("B"));

  Animator* whole = Rig(R"({"states": [{"name": "A", "length": 1}, {"name": "B", "length": 2}],
    "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.75}]})");
  whole->Update(1.5f);  // one long frame: 0.75 s of it belongs to B
  EXPECT_TRUE(whole->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_NEAR(whole->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, 1e-5);
}

// Any State reaches the target from every state; re-entering the target
// itself only when canTransitionToSelf allows it (else the trigger waits).
TEST_F(AnimatorTest, AnyStateTransitionsAndTransitionToSelf) {
  for (bool toSelf : {true, false}) {
    Animator* a = Rig(Str(R"({"parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Walk", "type": "Bool"}],
      "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "loop": true}, {"name": "Flinch", "length": 1}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]},
        {"from": "Any State", "to": "Flinch", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": )",
                          toSelf ? "true" : "false", R"(},
        {"from": "Flinch", "to": "Idle", "hasExitTime": true}]})"));
    a->SetBool("Walk", true);
    a->Update(0.1f);
    ASSERT_EQ(State(a), "Walk");
    a->SetTrigger("Hit");
    a->Update(0.1f);
    EXPECT_EQ(State(a), "Flinch");
    a->Update(0.5f);
    a->SetTrigger("Hit");
    a->Update(0.1f);
    EXPECT_EQ(State(a), "Flinch");
    if (toSelf) {
      EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6) << "restarted";
      EXPECT_FALSE(a->GetBool("Hit"));
    } else {
      EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5) << "kept playing";
      EXPECT_TRUE(a->GetBool("Hit"));
    }
  }
}

TEST_F(AnimatorTest, IntAndFloatConditions) {
  Animator* a = Rig(R"({"parameters": [{"name": "AnimState", "type": "Int"}, {"name": "Speed", "type": "Float"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "Run", "loop": true}, {"name": "Hit", "loop": true}],
    "transitions": [
      {"from": "Any State", "to": "Hit", "canTransitionToSelf": false,
       "conditions": [{"parameter": "AnimState", "mode": "Equals", "threshold": 5}]},
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5},
                                                   {"parameter": "AnimState", "mode": "NotEqual", "threshold": 3}]},
      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]})");
  a->SetInteger("AnimState", 3);
  a->SetFloat("Speed", 0.9f);
  EXPECT_THAT(Run(a, 3, 0.1f), ElementsAre("Idle"));  // both conditions must hold
  a->SetInteger("AnimState", 4);
  EXPECT_THAT(Run(a, 1, 0.1f), ElementsAre("Idle", "Run"));
  a->SetFloat("Speed", 0.1f);  // not below the threshold
  EXPECT_THAT(Run(a, 3, 0.1f), ElementsAre("Run"));
  a->SetFloat("Speed", 0.0f);
  EXPECT_THAT(Run(a, 1, 0.1f), ElementsAre("Run", "Idle"));
  a->SetInteger("AnimState", 5);
  EXPECT_THAT(Run(a, 3, 0.1f), ElementsAre("Idle", "Hit"));
  EXPECT_EQ(a->GetInteger("AnimState"), 5);  // conditions read values, only triggers are spent
}

// Progress = time x animator speed x state speed x speed parameter / length,
// growing past 1 for looping and one-shot states alike; a state without
// tracks lasts 1 s. Normal animators follow scaled time, UnscaledTime ones real time.
TEST_F(AnimatorTest, NormalizedProgressSpeedsAndUpdateModes) {
  const char* json = R"({"parameters": [{"name": "Mul", "type": "Float", "default": 1.5}],
    "states": [{"name": "Loop", "loop": true, "length": 2, "speed": 2, "speedParameter": "Mul"},
               {"name": "Once"}]})";
  Animator* looping = Rig(json);
  looping->speed = 0.5f;
  Animator* scaled = Rig(json);
  scaled->Play("Once");
  Animator* unscaled = Rig(json);
  unscaled->Play("Once");
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;

  Advance(2.0);
  AnimatorStateInfo info = looping->GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(info.normalizedTime, 1.5f, 2e-3);
  EXPECT_EQ(info.length, 2.0f);
  EXPECT_EQ(info.speedMultiplier, 1.5f);
  EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 2e-3);
  EXPECT_EQ(scaled->GetCurrentAnimatorStateInfo(0).length, 1.0f);

  Time::SetTimeScale(0.5f);
  Advance(1.0);  // 1 s of game time is 2 s of real time
  EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f, 2e-3);
  EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.0f, 2e-3);
  looping->SetFloat("Mul", 0.0f);
  float held = looping->GetCurrentAnimatorStateInfo(0).normalizedTime;
  Advance(0.5);
  EXPECT_EQ(looping->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  Animator* a = Rig(R"({"parameters": [{"name": "Fire", "type": "Trigger"}], "states": [{"name": "Idle"}]})");
  EXPECT_FALSE(a->SetTrigger("Nope"));
  EXPECT_FALSE(a->SetBool("Nope", true));
  EXPECT_EQ(a->GetFloat("Nope"), 0.0f);
  EXPECT_EQ(log->Count("Parameter 'Nope' does not exist."), 1);

  EXPECT_FALSE(a->SetFloat("Fire", 1.0f));  // wrong type
  EXPECT_FALSE(a->GetBool("Fire"));
  EXPECT_TRUE(log->ContainsSubstring("Parameter 'Fire' is a Trigger, not a Float."));

  a->Play("Missing");
  a->CrossFade("Missing", 0.2f);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(log->Count("Animator on '/Rig': state 'Missing' could not be found"), 1);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("Idle"));  // there is one layer

  Animator* bare = Make("Bare")->AddComponent<Animator>();
  EXPECT_FALSE(bare->SetTrigger("Fire"));
  bare->Play("Idle");
  bare->Update(0.1f);
  Frames(2);
  EXPECT_FALSE(bare->IsInTransition(0));
  EXPECT_TRUE(bare->GetCurrentAnimatorStateInfo(0).name.empty());
}

// Deactivation restarts the default state with default parameters, unless
// the animator keeps its state; Rebind restarts it too.
TEST_F(AnimatorTest, DeactivationAndRebindRestart) {
  const char* json = R"({"parameters": [{"name": "Armed", "type": "Bool"}, {"name": "Reload", "type": "Trigger"}],
    "states": [{"name": "Holster", "loop": true}, {"name": "Ready", "loop": true}],
    "transitions": [{"from": "Holster", "to": "Ready", "conditions": [{"parameter": "Armed", "mode": "If"}]}]})";
  for (bool keep : {false, true}) {
    GameObject* go = Make("Weapon");
    Animator* a = Rig(json, go);
    a->keepAnimatorStateOnDisable = keep;
    a->SetBool("Armed", true);
    a->SetTrigger("Reload");
    Frames(2);
    ASSERT_EQ(State(a), "Ready");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(State(a), keep ? "Ready" : "Holster") << "keep " << keep;
    EXPECT_EQ(a->GetBool("Armed"), keep);
    EXPECT_EQ(a->GetBool("Reload"), keep);
  }
  Animator* a = Rig(json);
  a->SetBool("Armed", true);
  a->Update(0.3f);
  a->Rebind();
  EXPECT_EQ(State(a), "Holster");
  EXPECT_FALSE(a->GetBool("Armed"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

// After steps that started nothing, every kind of change still starts the
// transition it enables: each parameter type, a damped float crossing its
// threshold, a state played by hand, and exit-time transitions whose
// conditions held before their exit or came to hold after it.
TEST_F(AnimatorTest, QuietStepsStillSeeEveryChange) {
  const char* json = R"({"parameters": [{"name": "Mode", "type": "Int"}, {"name": "Speed", "type": "Float"},
      {"name": "Armed", "type": "Bool"}, {"name": "Fire", "type": "Trigger"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "loop": true}, {"name": "Aim", "loop": true},
               {"name": "Shot", "length": 0.5}, {"name": "Done", "loop": true}],
    "transitions": [
      {"from": "Any State", "to": "Shot", "canTransitionToSelf": false, "conditions": [{"parameter": "Fire"}]},
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
      {"from": "Idle", "to": "Aim", "conditions": [{"parameter": "Armed", "mode": "If"}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]},
      {"from": "Shot", "to": "Done", "hasExitTime": true, "conditions": [{"parameter": "Mode", "mode": "Less", "threshold": 1}]}]})";
  struct Case {
    const char* what;
    std::function<void(Animator*)> change;  // after five quiet steps
    Strings expected;                       // states seen over the next ten steps
  };
  const Case cases[] = {
      {"float", [](Animator* a) { a->SetFloat("Speed", 0.9f); }, {"Idle", "Walk"}},
      {"bool", [](Animator* a) { a->SetBool("Armed", true); }, {"Idle", "Aim"}},
      {"trigger", [](Animator* a) { a->SetTrigger("Fire"); }, {"Idle", "Shot", "Done"}},
      {"int after playing by hand",
       [](Animator* a) {
         a->Play("Walk");
         a->Update(0.1f);
         a->SetInteger("Mode", 2);
       },
       {"Walk", "Idle"}},
      {"exit reached, condition after it",
       [](Animator* a) {
         a->SetInteger("Mode", 1);
         a->Play("Shot");
         for (int i = 0; i < 8; ++i) a->Update(0.1f);  // past the exit, the condition false
         a->SetInteger("Mode", 0);
       },
       {"Shot", "Done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* a = Rig(json);
    EXPECT_THAT(Run(a, 5, 0.1f), ElementsAre("Idle"));
    c.change(a);
    EXPECT_EQ(Run(a, 10, 0.1f), c.expected);
  }
  // A damped float creeps up and crosses the threshold after some steps.
  Animator* a = Rig(json);
  int steps = 0;
  while (State(a) == "Idle" && steps < 100) {
    a->SetFloat("Speed", 1.0f, 0.3f, 0.1f);
    a->Update(0.1f);
    ++steps;
  }
  EXPECT_EQ(State(a), "Walk");
  EXPECT_GT(steps, 1);
}

}  // namespace
}  // namespace sniper::test
