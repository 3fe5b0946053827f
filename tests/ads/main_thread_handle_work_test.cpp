// The ad SDK's reports brought to the main thread: a reward posted from
// another thread pays on a later frame of the main thread, once, with the
// kind and amount of its own report, also when reports of two shows cross.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ads/MainThreadHandleWork.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/store/PlayerPrefs.h"
#include "save/Constants.h"
#include "save/SaveKeys.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class HandleWork : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    MainThreadDispatcher::Get();
    Make("Ads")->AddComponent<MainThreadHandleWork>();
    Constants::SetCash(0);
    main = std::this_thread::get_id();
    // Where each payment's log line was written: the thread the step ran on.
    sink = Log::AddSink([this](LogLevel, const std::string& line) {
      if (line.rfind("MainThreadHandleWork: reward", 0) == 0 || line.rfind("MainThreadHandleWork: rewarded video", 0) == 0)
        stepsOffMain += std::this_thread::get_id() != main;
    });
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    EngineFixture::TearDown();
  }
  static int Cash() { return Constants::GetCash(); }
  static int Gold() { return SaveKeys::Coins().GetOr(0); }
  // Runs `fn` on a thread of its own and waits for it.
  static void OnOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

  std::thread::id main;
  std::atomic<int> stepsOffMain{0};
  int sink = 0;
};

TEST_F(HandleWork, RewardFromAnotherThreadPaysOnceOnALaterFrame) {
  OnOtherThread([] { MainThreadHandleWork::GiveReward("cash", 250); });
  EXPECT_EQ(Cash(), 0);  // not on the reporting thread
  Frames(1);
  EXPECT_EQ(Cash(), 250);
  Frames(5);
  EXPECT_EQ(Cash(), 250);  // once
  EXPECT_EQ(MainThreadHandleWork::rewardType, "cash");
  EXPECT_EQ(MainThreadHandleWork::reward, 250);
  EXPECT_EQ(stepsOffMain.load(), 0);
  EXPECT_TRUE(log->Contains("MainThreadHandleWork: reward \"cash\" 250 on the main thread"));
}

TEST_F(HandleWork, TwoShowsReportedBeforeTheMainThreadRunsPayEachItsOwn) {
  // Two reports land before the main thread's next frame: each step still
  // reads its own report's kind and amount.
  OnOtherThread([] { MainThreadHandleWork::GiveReward("cash", 100); });
  OnOtherThread([] { MainThreadHandleWork::GiveReward("gold", 7); });
  Frames(3);
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(Gold(), 7);
  EXPECT_EQ(stepsOffMain.load(), 0);
}

TEST_F(HandleWork, ReportsCrossingFromTwoThreadsEachPayOnce) {
  constexpr int kReports = 400;
  std::atomic<int> ready{0};
  auto poster = [&](const char* kind, int base) {
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
    for (int i = 0; i < kReports; ++i) MainThreadHandleWork::GiveReward(kind, base + i);
  };
  std::thread a(poster, "cash", 1000);
  std::thread b(poster, "gold", 1);
  // The main thread keeps ticking while they post.
  while (ready.load() < 2) std::this_thread::yield();
  for (int i = 0; i < 20; ++i) Frames(1);
  a.join();
  b.join();
  Frames(2);
  long cash = 0, gold = 0;
  for (int i = 0; i < kReports; ++i) {
    cash += 1000 + i;
    gold += 1 + i;
  }
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(stepsOffMain.load(), 0);
}

TEST_F(HandleWork, FailureNoticeAndRewardOfOneShowAgree) {
  // A rewarded interstitial that paid and was then dismissed: both reports
  // carry the show's kind and amount.
  OnOtherThread([] {
    MainThreadHandleWork::GiveReward("cash", 40);
    MainThreadHandleWork::RewardedShowFailed("cash", 40, true);
  });
  Frames(2);
  EXPECT_EQ(Cash(), 40);
  EXPECT_TRUE(log->Contains("MainThreadHandleWork: reward \"cash\" 40 on the main thread"));
  EXPECT_TRUE(log->Contains("MainThreadHandleWork: rewarded video \"cash\" 40 failed, user closed true, on the main thread"));
  // No popup in this scene: the notice says what it would have shown.
  EXPECT_TRUE(log->ContainsSubstring(Constants::kFailedHeading + ": " + Constants::kClosedEarlyText));
  EXPECT_TRUE(MainThreadHandleWork::UserClosedAd);
  EXPECT_EQ(stepsOffMain.load(), 0);
}

TEST_F(HandleWork, LoadRequestsLeaveTheLastReportAlone) {
  OnOtherThread([] {
    MainThreadHandleWork::RewardedShowFailed("Refill", 1, false);
    MainThreadHandleWork::RequestAndLoadVexaRewardedAd();
    MainThreadHandleWork::RequestVexaInterstitial();
  });
  Frames(2);
  EXPECT_EQ(MainThreadHandleWork::rewardType, "Refill");
  EXPECT_EQ(MainThreadHandleWork::reward, 1);
  EXPECT_FALSE(MainThreadHandleWork::UserClosedAd);
  EXPECT_EQ(Cash(), 0);
}

}  // namespace
}  // namespace sniper::test
