// The daily-rewards calendar and its panel on a wall clock moved by hand:
// claims around local midnight, a clock moved back or forward, the two
// video extras, and the panel's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/DailyRewards.h"
#include "platform/services/DailyRewardsPanel.h"
#include "platform/services/ManualWallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeAdService.h"

namespace sniper {
namespace {

using test::EngineFixture;
constexpr int64_t kDay = 86400;
constexpr int64_t kMidnight = 1798761600;  // 2027-01-01 00:00:00 UTC
const std::vector<int> kCash = {100, 150, 200, 300, 400, 600, 1000};

class DailyRewardsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    clock.SetUnixSeconds(kMidnight + 12 * 3600);
    WallClock::Install(&clock);
  }
  void TearDown() override {
    WallClock::Install(nullptr);
    EngineFixture::TearDown();
  }
  int Wallet() const { return PlayerPrefs::GetInt("Wallet", 0); }

  ManualWallClock clock;
  DailyRewards calendar{kCash, "Wallet"};
};

TEST_F(DailyRewardsTest, OneClaimPerLocalCalendarDayChangingAtMidnight) {
  clock.SetUnixSeconds(kMidnight + kDay - 1);  // 23:59:59
  EXPECT_EQ(calendar.Claim(), 100);
  EXPECT_EQ(calendar.Claim(), 0);  // the same day
  clock.AdvanceSeconds(1);         // 00:00:00
  EXPECT_TRUE(calendar.CanClaim());
  EXPECT_EQ(calendar.Claim(), 150);
  clock.AdvanceSeconds(kDay - 1);  // 23:59:59 of the same day
  EXPECT_EQ(calendar.Claim(), 0);
  EXPECT_EQ(Wallet(), 250);
}

TEST_F(DailyRewardsTest, TheDayIsTheLocalOne) {
  clock.SetUnixSeconds(kMidnight + kDay - 3600);  // 23:00 UTC
  EXPECT_EQ(calendar.Claim(), 100);
  clock.SetOffsetSeconds(2 * 3600);  // 01:00 of the next day where the player is
  EXPECT_EQ(calendar.Claim(), 150);
  clock.SetOffsetSeconds(-5 * 3600);  // 18:00 of the first day: nothing twice
  EXPECT_EQ(calendar.Claim(), 0);
}

TEST_F(DailyRewardsTest, AClockMovedBackNeverPaysADayTwice) {
  EXPECT_EQ(calendar.Claim(), 100);
  clock.AdvanceSeconds(-3 * kDay);
  EXPECT_FALSE(calendar.CanClaim());
  clock.AdvanceSeconds(3 * kDay);  // back to the day of the claim
  EXPECT_EQ(calendar.Claim(), 0);
  clock.AdvanceSeconds(kDay);
  EXPECT_EQ(calendar.Claim(), 150);
  EXPECT_EQ(Wallet(), 250);
}

TEST_F(DailyRewardsTest, AClockMovedForwardPaysOnlyTheNextDay) {
  EXPECT_EQ(calendar.Claim(), 100);
  clock.AdvanceSeconds(30 * kDay);
  EXPECT_EQ(calendar.Claim(), 150);  // day 2, not day 31 nor thirty claims
  EXPECT_EQ(calendar.Claim(), 0);
  EXPECT_EQ(Wallet(), 250);
}

TEST_F(DailyRewardsTest, SevenDaysThenTheCalendarStartsAgain) {
  int paid = 0;
  for (int d = 0; d < 8; ++d) {
    paid += calendar.Claim();
    clock.AdvanceSeconds(kDay);
  }
  EXPECT_EQ(paid, 100 + 150 + 200 + 300 + 400 + 600 + 1000 + 100);
  EXPECT_EQ(calendar.NextDay(), 1);
}

TEST_F(DailyRewardsTest, ADoubleIsOncePerClaimAndOnlyOnItsDay) {
  EXPECT_EQ(calendar.Double(), 0);  // nothing claimed yet
  calendar.Claim();
  EXPECT_EQ(calendar.Double(), 100);
  EXPECT_EQ(calendar.Double(), 0);
  clock.AdvanceSeconds(kDay);
  EXPECT_EQ(calendar.Double(), 0);  // yesterday's claim
  calendar.Claim();
  EXPECT_EQ(calendar.Double(), 150);
  EXPECT_EQ(Wallet(), 100 + 100 + 150 + 150);
}

TEST_F(DailyRewardsTest, ClaimNextOpensTheNextDayOncePerRealDay) {
  EXPECT_FALSE(calendar.ClaimNext());  // only after today's claim
  calendar.Claim();
  EXPECT_TRUE(calendar.ClaimNext());
  EXPECT_EQ(calendar.Claim(), 150);
  EXPECT_FALSE(calendar.ClaimNext());  // not twice on one real day
  EXPECT_EQ(calendar.Claim(), 0);
  // Today stays one day ahead: the next real day opens the calendar's next
  // day, once, and its own claim-next again.
  clock.AdvanceSeconds(kDay);
  EXPECT_EQ(calendar.Today(), WallClock::Current().Today() + 1);
  EXPECT_EQ(calendar.Claim(), 200);
  EXPECT_EQ(calendar.Claim(), 0);
  EXPECT_TRUE(calendar.CanClaimNext());
}

TEST_F(DailyRewardsTest, AnEditedDayOutOfRangeStartsTheCalendarAgain) {
  PlayerPrefs::SetInt(DailyRewards::kNextDayKey, 42);
  EXPECT_EQ(calendar.Claim(), 100);
}

class DailyRewardsPanelTest : public DailyRewardsTest {
 protected:
  void SetUp() override {
    DailyRewardsTest::SetUp();
    ads = Make("Ads")->AddComponent<test::FakeAdService>();
    GameObject* go = Make("Daily");
    go->SetActive(false);
    panel = go->AddComponent<DailyRewardsPanel>();
    panel->walletKey = "Wallet";
    panel->panel = Make("Dialog");
    for (int i = 0; i < DailyRewards::kDays; ++i) {
      DailyRewardsPanel::DayCell cell;
      cell.background = Make("Cell")->AddComponent<Image>();
      cell.amount = Make("Amount")->AddComponent<Text>();
      cell.claimed = Make("Claimed");
      panel->days.push_back(cell);
    }
    claim = panel->claimButton = Make("Claim");
    twice = panel->doubleButton = Make("Double");
    next = panel->claimNextButton = Make("Next");
    close = panel->closeButton = Make("Close");
    badge = panel->badge = Make("Badge");
    panel->infoText = Make("Info")->AddComponent<Text>();
    go->SetActive(true);
  }
  // Which of claim, double, claim-next and close show.
  std::string Buttons() const {
    std::string s;
    for (GameObject* b : {claim, twice, next, close}) s += b->activeSelf() ? '1' : '0';
    return s;
  }

  test::FakeAdService* ads = nullptr;
  DailyRewardsPanel* panel = nullptr;
  GameObject *claim = nullptr, *twice = nullptr, *next = nullptr, *close = nullptr, *badge = nullptr;
};

TEST_F(DailyRewardsPanelTest, ShowsTheWeekAndTheButtonsOfTheDay) {
  EXPECT_EQ(DailyRewardsPanel::instance.Get(), panel);
  EXPECT_FALSE(panel->panel->activeSelf());
  panel->Open();
  EXPECT_TRUE(panel->panel->activeSelf());
  EXPECT_EQ(panel->days[6].amount->text, "1000");
  EXPECT_EQ(Buttons(), "1001");
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(panel->infoText->text, "Day 1: 100 cash is waiting.");

  panel->Claim();
  EXPECT_EQ(Wallet(), 100);
  EXPECT_TRUE(panel->days[0].claimed->activeSelf());
  EXPECT_FALSE(panel->days[1].claimed->activeSelf());
  EXPECT_EQ(Buttons(), "0111");
  EXPECT_FALSE(badge->activeSelf());
  panel->Claim();  // a second tap pays nothing
  EXPECT_EQ(Wallet(), 100);
}

TEST_F(DailyRewardsPanelTest, TheVideosGoThroughTheAdGatewayAndTheDispatch) {
  panel->Claim();
  panel->DoubleWithAds();
  ASSERT_EQ(ads->rewarded.size(), 1u);
  EXPECT_EQ(ads->rewarded[0].kind, "doubleDailyReward");
  EXPECT_EQ(ads->rewarded[0].amount, 0);
  ads->Watch();
  EXPECT_EQ(Wallet(), 200);
  EXPECT_EQ(Buttons(), "0011");  // doubled: the double button goes

  panel->ClaimNextWithAds();
  EXPECT_EQ(ads->Last().kind, "ClaimNext");
  ads->CloseEarly();  // cut short: nothing moves
  EXPECT_EQ(Buttons(), "0011");
  ads->Watch();
  EXPECT_FALSE(panel->isNextClaimAvailable);
  EXPECT_EQ(Buttons(), "1000");  // claim shown; claim-next and close hidden
  panel->Claim();
  EXPECT_EQ(Wallet(), 350);
  EXPECT_EQ(Buttons(), "0101");  // no second claim-next today
}

TEST_F(DailyRewardsPanelTest, AMidnightWhileTheMenuIsOpenOpensTheNextClaim) {
  panel->Claim();
  EXPECT_EQ(Buttons(), "0111");
  clock.SetUnixSeconds(kMidnight + kDay);
  Frames(1);
  EXPECT_EQ(Buttons(), "1001");
  EXPECT_EQ(panel->infoText->text, "Day 2: 150 cash is waiting.");
}

}  // namespace
}  // namespace sniper
