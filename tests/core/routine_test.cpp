/*
 * Checks how coroutines and delayed calls advance with the frame loop, and what ends them early.
 * One test component offers small routines that write a step before or after each wait, and the
 * tests move time forward and compare the steps reached. Scaled waits, real-time waits and frame
 * counts are covered separately, since setting the time scale to zero affects them differently.
 * Stopping, failing, deactivating and destroying must leave no later steps behind, and two of the
 * tests also ask the scheduler that no routine remains.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class Sequencer : public Behaviour {
 public:
  std::vector<std::string> steps;
  int calls = 0;

  Routine Scaled(float t) {
    steps.push_back("begin");
    co_await WaitForSeconds(t);
    steps.push_back("after scaled");
  }
  // Writes nothing before its wait, so the tests see it only once the wait has ended.
  Routine Real(float t) {
    co_await WaitForSecondsRealtime(t);
    steps.push_back("after real");
  }
  // Resumes in the first frame after the start, then two frames later, in the third.
  Routine Frames3() {
    co_await NextFrame();
    steps.push_back("f1");
    co_await WaitFrames(2);
    steps.push_back("f3");
  }
  Routine Child() {
    steps.push_back("child in");
    co_await WaitForSeconds(0.5f);
    steps.push_back("child out");
  }
  // The child runs inside the parent's wait, so "parent out" can come only after "child out".
  Routine Parent() {
    steps.push_back("parent in");
    co_await Child();
    steps.push_back("parent out");
  }
  Routine StopsItself() {
    steps.push_back("a");
    // Works only when the routine was started under the name "self". The body carries on to its
    // next wait and is never resumed from there.
    StopCoroutine("self");
    co_await NextFrame();
    steps.push_back("never");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken sequence");
  }
  void Count() { ++calls; }
  static void Reflect(TypeBuilder<Sequencer>& t) {
    // Only what is registered here can be reached by name: Count through Invoke and Parent through
    // StartCoroutine with a name alone.
    t.Method("Count", &Sequencer::Count).Coroutine("Parent", &Sequencer::Parent);
  }
};
SNIPER_COMPONENT(Sequencer)

class RoutineTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    seq = Make("seq")->AddComponent<Sequencer>();
  }
  Sequencer* seq = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToFirstWait) {
  seq->StartCoroutine("s", seq->Scaled(1.0f));
  EXPECT_EQ(seq->steps, std::vector<std::string>{"begin"});
  Advance(0.9);
  EXPECT_EQ(seq->steps.size(), 1u);
  // Brings the total to 1.05 seconds, just past the one second wait. The finished routine must
  // also no longer count as running.
  Advance(0.15);
  EXPECT_EQ(seq->steps.back(), "after scaled");
  EXPECT_FALSE(seq->IsCoroutineRunning("s"));
}

// Both routines would finish at 0.5 seconds. Only "s" is stopped at 0.2, so the other must still
// write its step.
TEST_F(RoutineTest, StopByNameEndsItAtItsCurrentWait) {
  seq->StartCoroutine("s", seq->Scaled(0.5f));
  seq->StartCoroutine("other", seq->Real(0.5f));
  Advance(0.2);
  seq->StopCoroutine("s");
  Advance(1.0);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin", "after real"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealTimeWaits) {
  seq->StartCoroutine("s", seq->Scaled(0.5f));
  seq->StartCoroutine("r", seq->Real(0.5f));
  Time::SetTimeScale(0.0f);
  Frames(60);  // one real second
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin", "after real"}));
  Time::SetTimeScale(1.0f);
  // The wait made no progress during the pause, so nearly all of its 0.5 seconds must still pass
  // here.
  Advance(0.6);
  EXPECT_EQ(seq->steps.back(), "after scaled");
}

TEST_F(RoutineTest, FrameWaitsCountFrames) {
  seq->StartCoroutine("f", seq->Frames3());
  EXPECT_TRUE(seq->steps.empty());
  Frames(1);
  EXPECT_EQ(seq->steps, std::vector<std::string>{"f1"});
  Frames(1);
  // The second frame is in the middle of WaitFrames(2) and adds nothing.
  EXPECT_EQ(seq->steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(seq->steps.back(), "f3");
}

// A wait of zero still gives up the rest of the current call, so "after scaled" appears one frame
// later, not at the start.
TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrameNotTwiceInOne) {
  seq->StartCoroutine("z", seq->Scaled(0.0f));
  EXPECT_EQ(seq->steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(seq->steps.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineAndStartByRegisteredName) {
  ASSERT_TRUE(seq->StartCoroutine("Parent"));
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent in", "child in"}));
  Advance(0.55);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
  EXPECT_FALSE(seq->StartCoroutine("NoSuchRoutine"));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  seq->StartCoroutine("s", seq->Scaled(0.2f));
  seq->gameObject()->SetActive(false);
  // Activating the object again doesn't bring the routine back: its 0.2 second wait would have
  // ended well within the time below.
  seq->gameObject()->SetActive(true);
  Advance(0.5);
  EXPECT_EQ(seq->steps, std::vector<std::string>{"begin"});
  seq->gameObject()->SetActive(false);
  // Starting on an inactive object is refused with a log message.
  seq->StartCoroutine("late", seq->Scaled(0.1f));
  EXPECT_TRUE(log->ContainsSubstring("couldn't be started because the game object 'seq' is inactive"));
}

TEST_F(RoutineTest, RoutineStoppingItselfAndFailingRoutine) {
  seq->StartCoroutine("self", seq->StopsItself());
  seq->StartCoroutine("bad", seq->Throws());
  Frames(3);
  EXPECT_EQ(seq->steps, std::vector<std::string>{"a"});
  EXPECT_TRUE(log->Contains("Exception in Sequencer.bad on 'seq': broken sequence"));
  // Both the stopped routine and the one that threw must be gone from the scheduler.
  EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerFreesItsRoutines) {
  // The five second wait is still pending when the owner dies, so the count below falls only if
  // destruction removes the routine.
  seq->StartCoroutine("s", seq->Scaled(5.0f));
  Object::Destroy(seq->gameObject());
  Frames(1);
  EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunCancelAndRepeat) {
  seq->Invoke("Count", 1.0f);
  EXPECT_TRUE(seq->IsInvoking("Count"));
  // Just short of the one second delay; the next 0.1 crosses it.
  Advance(0.95);
  EXPECT_EQ(seq->calls, 0);
  Advance(0.1);
  EXPECT_EQ(seq->calls, 1);
  EXPECT_FALSE(seq->IsInvoking());

  seq->Invoke("Count", 0.5f);
  // Cancelled before it is due, so the count stays at 1 although a full second passes.
  seq->CancelInvoke("Count");
  Advance(1.0);
  EXPECT_EQ(seq->calls, 1);

  seq->InvokeRepeating("Count", 0.1f, 0.25f);
  Advance(1.0);  // at 0.1, 0.35, 0.6, 0.85
  // The one call from before plus the four repeats.
  EXPECT_EQ(seq->calls, 5);
  // Without a name this ends the repeating call, which would otherwise mix with the paused check
  // below.
  seq->CancelInvoke();
  Time::SetTimeScale(0.0f);
  seq->Invoke("Count", 0.01f);
  Frames(30);
  EXPECT_EQ(seq->calls, 5) << "delayed calls wait in scaled time";
}

TEST_F(RoutineTest, InvokeOfUnknownMethodIsLoggedNotRun) {
  seq->Invoke("Missing", 0.1f);
  // The unknown name is rejected when Invoke is called, so nothing is left pending.
  EXPECT_FALSE(seq->IsInvoking("Missing"));
  EXPECT_TRUE(log->ContainsSubstring("Sequencer.Missing couldn't be called"));
}

}  // namespace
}  // namespace sniper::test
