/*
 * Tests the coroutines and delayed calls that a component can start, and the order in which the
 * scheduler resumes them. Sequencer holds small routines that append a word to steps at each
 * stage, so a test starts some of them, advances time or frames and compares the list. A routine
 * runs at once up to its first co_await, and from then on it moves only when the engine runs a
 * frame. Advance is used where the wait is in seconds, Frames where frames are counted, and
 * engine->Frame where several waits must fall due in one pass.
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
  Routine Real(float t) {
    co_await WaitForSecondsRealtime(t);
    steps.push_back("after real");
  }
  Routine Frames3() {
    co_await NextFrame();
    steps.push_back("f1");
    co_await WaitFrames(2);
    steps.push_back("f3");
  }
  // Has no name of its own when Parent awaits it; it runs as a part of the parent's routine.
  Routine Child() {
    steps.push_back("child in");
    co_await WaitForSeconds(0.5f);
    steps.push_back("child out");
  }
  Routine Parent() {
    steps.push_back("parent in");
    co_await Child();
    steps.push_back("parent out");
  }
  // Stopping itself by name doesn't cut off the running code: the body goes on to its next
  // co_await and is never resumed from there. It must be started under the name "self" for the
  // call to find it.
  Routine StopsItself() {
    steps.push_back("a");
    StopCoroutine("self");
    co_await NextFrame();
    steps.push_back("never");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken sequence");
  }
  // The label is taken by value so that the coroutine keeps its own copy. A reference to the
  // caller's temporary would dangle after the first wait.
  Routine Named(std::string label, float t) {
    co_await WaitForSeconds(t);
    steps.push_back(label);
  }
  // The condition is true from the start, yet the routine still waits for a pass of the scheduler,
  // as steps is empty until the first frame has run.
  Routine WhenTrue(std::string label) {
    co_await WaitUntil([] { return true; });
    steps.push_back(label);
  }
  // Started from another routine's resume: looked at in the same pass.
  Routine Starter() {
    co_await NextFrame();
    steps.push_back("starter");
    StartCoroutine("started", WhenTrue("started"));
  }
  void Count() { ++calls; }
  // Changes the list of delayed calls while the scheduler is going through it: it cancels one call
  // that is due in the same pass and adds another.
  void First() {
    steps.push_back("first");
    CancelInvoke("Third");
    Invoke("Count", 0.0f);  // waits for the next pass
  }
  void Second() { steps.push_back("second"); }
  void Third() { steps.push_back("third"); }
  // Invoke and StartCoroutine by name look in this table, so a method left out of it can't be
  // called by name. Parent is registered as a coroutine and not as a plain method.
  static void Reflect(TypeBuilder<Sequencer>& t) {
    t.Method("Count", &Sequencer::Count)
        .Method("First", &Sequencer::First)
        .Method("Second", &Sequencer::Second)
        .Method("Third", &Sequencer::Third)
        .Coroutine("Parent", &Sequencer::Parent);
  }
};
SNIPER_COMPONENT(Sequencer)

class RoutineTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    seq = Make("seq")->AddComponent<Sequencer>();
  }
  // Owned by the engine through its object; the pointer must not be used after that object is
  // destroyed.
  Sequencer* seq = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToFirstWait) {
  seq->StartCoroutine("s", seq->Scaled(1.0f));
  EXPECT_EQ(seq->steps, std::vector<std::string>{"begin"});
  // 0.9 s is short of the one second wait, and 0.9 + 0.15 = 1.05 s is past it with some room for
  // frame rounding.
  Advance(0.9);
  EXPECT_EQ(seq->steps.size(), 1u);
  Advance(0.15);
  EXPECT_EQ(seq->steps.back(), "after scaled");
  EXPECT_FALSE(seq->IsCoroutineRunning("s"));
}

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
  // With the scale at zero, the 60 frames add a second of real time and no scaled time, so only
  // the real-time wait of 0.5 s runs out. The scaled one still needs its full half second
  // afterwards.
  Time::SetTimeScale(0.0f);
  Frames(60);  // one real second
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin", "after real"}));
  Time::SetTimeScale(1.0f);
  Advance(0.6);
  EXPECT_EQ(seq->steps.back(), "after scaled");
}

TEST_F(RoutineTest, FrameWaitsCountFrames) {
  seq->StartCoroutine("f", seq->Frames3());
  EXPECT_TRUE(seq->steps.empty());
  Frames(1);
  EXPECT_EQ(seq->steps, std::vector<std::string>{"f1"});
  // The second frame is the first of the two that WaitFrames(2) counts, so nothing is added until
  // the third.
  Frames(1);
  EXPECT_EQ(seq->steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(seq->steps.back(), "f3");
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrameNotTwiceInOne) {
  seq->StartCoroutine("z", seq->Scaled(0.0f));
  EXPECT_EQ(seq->steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(seq->steps.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineAndStartByRegisteredName) {
  ASSERT_TRUE(seq->StartCoroutine("Parent"));
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent in", "child in"}));
  // The child's wait of 0.5 s ends and the parent goes on in the same pass, with no extra frame
  // between "child out" and "parent out".
  Advance(0.55);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
  EXPECT_FALSE(seq->StartCoroutine("NoSuchRoutine"));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  seq->StartCoroutine("s", seq->Scaled(0.2f));
  // Switching the object off ends the routine for good; switching it on again at once doesn't
  // bring it back.
  seq->gameObject()->SetActive(false);
  seq->gameObject()->SetActive(true);
  Advance(0.5);
  EXPECT_EQ(seq->steps, std::vector<std::string>{"begin"});
  seq->gameObject()->SetActive(false);
  seq->StartCoroutine("late", seq->Scaled(0.1f));
  EXPECT_TRUE(log->ContainsSubstring("couldn't be started because the game object 'seq' is inactive"));
}

TEST_F(RoutineTest, RoutineStoppingItselfAndFailingRoutine) {
  seq->StartCoroutine("self", seq->StopsItself());
  seq->StartCoroutine("bad", seq->Throws());
  Frames(3);
  EXPECT_EQ(seq->steps, std::vector<std::string>{"a"});
  // The message uses the name the routine was started under, "bad", and not that of the method.
  // Afterwards the scheduler holds neither the failed routine nor the one that stopped itself.
  EXPECT_TRUE(log->Contains("Exception in Sequencer.bad on 'seq': broken sequence"));
  EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerFreesItsRoutines) {
  seq->StartCoroutine("s", seq->Scaled(5.0f));
  Object::Destroy(seq->gameObject());
  Frames(1);
  EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunCancelAndRepeat) {
  seq->Invoke("Count", 1.0f);
  EXPECT_TRUE(seq->IsInvoking("Count"));
  Advance(0.95);
  EXPECT_EQ(seq->calls, 0);
  Advance(0.1);
  EXPECT_EQ(seq->calls, 1);
  EXPECT_FALSE(seq->IsInvoking());

  seq->Invoke("Count", 0.5f);
  seq->CancelInvoke("Count");
  Advance(1.0);
  EXPECT_EQ(seq->calls, 1);

  seq->InvokeRepeating("Count", 0.1f, 0.25f);
  // The next repeat would be at 1.1 s, so four calls are added to the one before: 5.
  Advance(1.0);  // at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(seq->calls, 5);
  seq->CancelInvoke();
  Time::SetTimeScale(0.0f);
  seq->Invoke("Count", 0.01f);
  Frames(30);
  EXPECT_EQ(seq->calls, 5) << "delayed calls wait in scaled time";
}

// Waits kept in time order must still resume, within one frame, in the
// order the routines were started, and calls in the order they were asked for.
TEST_F(RoutineTest, ThoseDueInOneFrameResumeInStartOrderWhateverTheirDueTime) {
  // Due times run b, c, a, while the start order is a, b, c. All three are under the third of a
  // second that one long frame can give, so they fall due together.
  seq->StartCoroutine("a", seq->Named("a", 0.30f));
  seq->StartCoroutine("b", seq->Named("b", 0.10f));
  seq->StartCoroutine("c", seq->Named("c", 0.20f));
  seq->StartCoroutine("long", seq->Named("long", 50.0f));
  seq->StartCoroutine("starter", seq->Starter());
  seq->StartCoroutine("w", seq->WhenTrue("w"));
  EXPECT_TRUE(seq->steps.empty());
  Frames(1);
  // "started" is added by "starter" while the pass is running and is placed at the end, after "w",
  // but still gets its look in that pass.
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"starter", "w", "started"}));
  seq->steps.clear();
  engine->Frame(0.5);  // one long frame: a, b and c all due
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(engine->scheduler().RoutineCount(), 1u);
  seq->StopCoroutine("long");
  Advance(60);
  EXPECT_EQ(seq->steps.size(), 3u);
}

TEST_F(RoutineTest, CallsDueInOnePassRunInTheOrderAskedForAndSeeEarlierCancels) {
  seq->Invoke("Second", 0.25f);
  seq->Invoke("First", 0.3f);
  seq->Invoke("Third", 0.1f);
  seq->InvokeRepeating("Count", 0.2f, 10.0f);
  // By due time Third would run first, at 0.1 s. The calls run in the order they were asked for
  // instead, so First comes before Third and cancels it although it was already due.
  engine->Frame(0.5);  // a third of a second at most: all four due
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(seq->calls, 1) << "the call First added waits for the next pass";
  Frames(1);
  EXPECT_EQ(seq->calls, 2);
  EXPECT_TRUE(seq->IsInvoking("Count"));
  // The repeat is next due at 0.2 + 10 = 10.2 s, and about 10.35 s have passed by then, so it runs
  // once more.
  Advance(10);
  EXPECT_EQ(seq->calls, 3);
}

TEST_F(RoutineTest, InvokeOfUnknownMethodIsLoggedNotRun) {
  seq->Invoke("Missing", 0.1f);
  EXPECT_FALSE(seq->IsInvoking("Missing"));
  EXPECT_TRUE(log->ContainsSubstring("Sequencer.Missing couldn't be called"));
}

}  // namespace
}  // namespace sniper::test
