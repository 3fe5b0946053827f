// The main-thread dispatcher: reports posted from other threads run on the
// main thread, once each, in the order each thread posted them, at the
// dispatcher's place in the frame. Built on its own (dispatcher_tests) so the
// ThreadSanitizer build needs nothing but the core.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/services/MainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

class DispatcherTest : public test::EngineFixture {
 protected:
  // Tests call this on the main thread before anything is posted, since the posting code goes
  // through Instance() and uses the pointer without a null check.
  MainThreadDispatcher& dispatcher() { return MainThreadDispatcher::Get(); }
};

// Four producers post numbered reports while this thread runs frames. Each report records its
// number under its thread, so the lists show a lost, repeated or reordered report.
TEST_F(DispatcherTest, FourThreadsPostingWhileTheMainThreadTicks) {
  constexpr int kThreads = 4;
  constexpr int kReports = 100000;
  MainThreadDispatcher& d = dispatcher();
  ASSERT_EQ(MainThreadDispatcher::Instance(), &d);
  const std::thread::id mainThread = std::this_thread::get_id();
  // Written by the tasks only, so on the main thread only.
  std::vector<std::vector<int>> seen(kThreads);
  int offMain = 0;
  // A starting gate: each producer counts itself in and yields until all four have arrived, so
  // that their posts overlap instead of one thread finishing before the next begins.
  std::atomic<int> started{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the threads run; the other locals are shared
    // by reference and outlive the join below.
    producers.emplace_back([&, t] {
      ++started;
      while (started.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kReports; ++i)
        MainThreadDispatcher::Instance()->Enqueue([&seen, &offMain, mainThread, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[t].push_back(i);
        });
    });
  }
  // The main thread ticks while they post, then until everything has run.
  size_t total = 0;
  int frames = 0;
  // Sums the lists without a lock, which is sound only because the tasks that fill them run inside
  // Frame on this same thread. The goal is 4 * 100000 = 400000 reports.
  auto done = [&] {
    size_t n = 0;
    for (auto& s : seen) n += s.size();
    total = n;
    return n == static_cast<size_t>(kThreads) * kReports;
  };
  while (started.load() < kThreads || !done()) {
    engine->Frame(1.0 / 60.0);
    ++frames;
    // Bounds the wait: a lost report would otherwise keep the loop running for ever.
    ASSERT_LT(frames, 10000000) << "reports lost: " << total << " handled";
  }
  for (auto& p : producers) p.join();
  // One more frame after the join gives a report queued twice the chance to run again, which the
  // exact sizes below would show.
  engine->Frame(1.0 / 60.0);
  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kReports)) << "thread " << t;
    // Each list must read 0, 1, 2 and so on. How the threads interleave with one another is left
    // open.
    for (int i = 0; i < kReports; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t << " out of order";
  }
  EXPECT_EQ(d.pendingCount(), 0u);
  EXPECT_GT(frames, 1) << "the reports should have been spread over frames";
}

TEST_F(DispatcherTest, ATaskPostedByATaskRunsInTheNextFrame) {
  std::vector<std::string> order;
  dispatcher().Enqueue([&] {
    order.push_back("first");
    // Queued while the frame's tasks are running, so it must wait: the first frame gives two
    // entries, the second adds this one.
    MainThreadDispatcher::Instance()->Enqueue([&] { order.push_back("posted by first"); });
  });
  dispatcher().Enqueue([&] { order.push_back("second"); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST_F(DispatcherTest, AFailingTaskEndsAloneAndIsLogged) {
  std::vector<int> ran;
  dispatcher().Enqueue([&] { ran.push_back(1); });
  // The throwing task sits between two good ones, so the result shows that the queue goes on after
  // it and not just up to it.
  dispatcher().Enqueue([] { throw std::runtime_error("boom"); });
  dispatcher().Enqueue([&] { ran.push_back(3); });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log->Contains("MainThreadDispatcher: a task failed: boom"));
}

// Records when its Update ran relative to the dispatcher's tasks.
class UpdateProbe : public Behaviour {
 public:
  // Static so that a test can hand its list to a probe that AddComponent creates; null means
  // nothing is recorded.
  static inline std::vector<std::string>* order = nullptr;
  void Update() override {
    if (order) order->push_back("Update");
  }
  static void Reflect(TypeBuilder<UpdateProbe>&) {}
};
SNIPER_COMPONENT(UpdateProbe)

TEST_F(DispatcherTest, RunsAfterInputAndBeforeTheFrameTicks) {
  std::vector<std::string> order;
  UpdateProbe::order = &order;
  dispatcher();
  Make("Probe")->AddComponent<UpdateProbe>();
  // Lets the probe run a first frame, whose entries are then cleared, so the comparison below
  // covers exactly one frame.
  Frames(1);
  order.clear();
  // Joined at once, so the report is certainly queued before the next frame and the expected order
  // does not depend on timing.
  std::thread([&] { MainThreadDispatcher::Instance()->Enqueue([&] { order.push_back("report"); }); }).join();
  EXPECT_TRUE(order.empty()) << "nothing runs on the posting thread";
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"report", "Update"}));
  // The list is a local of this test, so the static pointer must not outlive it.
  UpdateProbe::order = nullptr;
}

TEST_F(DispatcherTest, GoneWithItsEngine) {
  MainThreadDispatcher& d = dispatcher();
  EXPECT_EQ(MainThreadDispatcher::Instance(), &d);
  // From here on d refers to an object that went with the engine, so only Instance() is asked.
  engine.reset();
  EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
}

}  // namespace
}  // namespace sniper
