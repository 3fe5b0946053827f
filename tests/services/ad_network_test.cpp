// The house-ad network's callbacks: they arrive on its worker thread, once
// their latency has passed on the real-time clock, in the order they fell
// due; the screen work they ask for and the tasks they hand to the
// main-thread dispatcher run on the main thread. Built alone so that the
// ThreadSanitizer run (preset tsan) covers it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/MainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

using test::EngineFixture;

class AdNetworkDelivery : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MainThreadDispatcher::Get();
    main = std::this_thread::get_id();
  }
  AdNetwork& Network(float latency) {
    AdNetwork& n = AdNetwork::Get();
    n.settings = AdNetworkSettings();
    n.settings.latency = latency;
    return n;
  }
  bool OnMain() const { return std::this_thread::get_id() == main; }

  std::thread::id main;
};

TEST_F(AdNetworkDelivery, LoadsReportOnTheWorkerAfterTheLatency) {
  AdNetwork& network = Network(0.5f);
  // Written by the worker, read here after the frame that waited for it.
  std::vector<std::string> reports;
  std::atomic<int> offMain{0}, onMainWork{0};
  network.Load(AdKind::Rewarded, AdNetwork::TestUnit(AdKind::Rewarded), AdRequest(),
               [&](std::shared_ptr<const AdCard> card, const std::string& error) {
                 offMain += !OnMain();
                 reports.push_back(card ? "card " + card->id : "error " + error);
               },
               [&](std::shared_ptr<const AdCard>) { onMainWork += OnMain(); });
  network.settings.of(AdKind::Interstitial).fillRate = 0;
  network.Load(AdKind::Interstitial, "unit", AdRequest(), [&](std::shared_ptr<const AdCard> card, const std::string& error) {
    offMain += !OnMain();
    reports.push_back(card ? "card " + card->id : "error " + error);
  });
  Advance(0.4);
  EXPECT_TRUE(reports.empty());
  Advance(0.2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].rfind("card ", 0), 0u) << reports[0];
  EXPECT_EQ(reports[1], "error No fill");
  EXPECT_EQ(offMain.load(), 2);
  EXPECT_EQ(onMainWork.load(), 1);  // only the filled load has screen work
}

TEST_F(AdNetworkDelivery, CallbacksComeInTheOrderTheyFallDue) {
  AdNetwork& network = Network(0.25f);
  std::vector<int> order;
  network.Later([&] { order.push_back(3); }, 0.3f);
  network.Later([&] { order.push_back(1); }, 0.1f);
  network.Later([&] { order.push_back(2); });  // the latency
  network.Later([&] { order.push_back(4); }, 0.3f);  // due with 3, asked for after it
  Advance(0.5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AdNetworkDelivery, StartUpReportsOnTheWorkerAndItsTasksRunOnTheMainThread) {
  AdNetwork& network = Network(0.2f);
  std::atomic<bool> reportOffMain{false}, taskOnMain{false};
  std::atomic<int> tasks{0};
  network.Initialize([&] {
    reportOffMain = !OnMain();
    // The SDK's run-on-the-main-thread executor, from the worker.
    for (int i = 0; i < 100; ++i)
      AdNetwork::RunOnMainThread([&] {
        taskOnMain = OnMain();
        ++tasks;
      });
  });
  EXPECT_FALSE(network.initialized());
  Advance(0.3);
  EXPECT_TRUE(network.initialized());
  EXPECT_TRUE(reportOffMain);
  Frames(1);
  EXPECT_EQ(tasks.load(), 100);
  EXPECT_TRUE(taskOnMain);
}

TEST_F(AdNetworkDelivery, WorkerStopsWithCallbacksStillWaiting) {
  AdNetwork& network = Network(5.0f);
  std::atomic<int> ran{0};
  for (int i = 0; i < 10; ++i) network.Later([&] { ++ran; });
  Advance(0.1);
  engine.reset();  // the network goes with its engine and joins its worker
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace
}  // namespace sniper
