// The timed chest and the packed date-time it stores: the count-down texts,
// a claim, the due time across restarts, and a clock moved by the player.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/core/Time.h"
#include "platform/services/ManualWallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "save/ChestByTime.h"
#include "save/PackedDateTime.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

using test::EngineFixture;
constexpr int64_t kStart = 1798761600;  // 2027-01-01 00:00:00 UTC
constexpr int64_t kHour = 3600;

TEST(PackedDateTime, IsTheTicksSinceYearOneWithTheLocalMark) {
  const WallClock::TimePoint t = WallClock::FromUnixSeconds(kStart);
  // 2027-01-01 is 639,335,520,000,000,000 ticks after 0001-01-01; the local mark is the top bit.
  const int64_t ticks = 639343584000000000;
  EXPECT_EQ(PackedDateTime::Pack(t), static_cast<int64_t>(static_cast<uint64_t>(ticks) | (1ull << 63)));
  EXPECT_LT(PackedDateTime::Pack(t), 0);  // so the stored text starts with '-'
  EXPECT_EQ(PackedDateTime::Unpack(PackedDateTime::Pack(t)), t);
  // Written as UTC or unspecified kind, the same instant reads back.
  EXPECT_EQ(PackedDateTime::Unpack(ticks | (1ll << 62)), t);
  EXPECT_EQ(PackedDateTime::Unpack(ticks), t);

  WallClock::TimePoint back;
  std::string problem;
  ASSERT_TRUE(PackedDateTime::FromText(PackedDateTime::ToText(t), back, problem)) << problem;
  EXPECT_EQ(back, t);
  for (const char* bad : {"", "12a", " -5", "99999999999999999999", "1.5"}) {
    EXPECT_FALSE(PackedDateTime::FromText(bad, back, problem)) << bad;
    EXPECT_NE(problem.find("not a packed date-time"), std::string::npos);
  }
}

class ChestTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    clock.SetUnixSeconds(kStart);
    WallClock::Install(&clock);
  }
  void TearDown() override {
    WallClock::Install(nullptr);
    EngineFixture::TearDown();
  }

  Text* Label(GameObject* parent, const char* name) {
    GameObject* go = Make(name);
    go->transform()->SetParent(parent->transform());
    return go->AddComponent<Text>();
  }

  // A chest as the menu has it; created inactive so its fields are set
  // before it wakes, as a scene file does.
  ChestByTime* MakeChest(double hoursBetween = 30.0) {
    GameObject* go = Make("Chest");
    go->SetActive(false);
    ChestByTime* c = go->AddComponent<ChestByTime>();
    c->rewardCash = 500;
    c->timeInHours = hoursBetween;
    locked = Make("Locked");
    unlocked = Make("Unlocked");
    c->lockedObject = locked;
    c->unlockedObject = unlocked;
    c->hours = Label(go, "H");
    c->min = Label(go, "M");
    c->sec = Label(go, "S");
    c->chestInfo = Label(go, "Info");
    c->recievedCash = Label(go, "Recieved");
    c->cashDisplayerText = Label(go, "Cash");
    go->SetActive(true);
    return c;
  }

  void SetDue(int64_t unixSeconds) {
    SaveKeys::UnlockChestTime().Set(PackedDateTime::ToText(WallClock::FromUnixSeconds(unixSeconds)));
  }

  ManualWallClock clock;
  GameObject* locked = nullptr;
  GameObject* unlocked = nullptr;
};

TEST_F(ChestTest, AFirstChestIsDueOnePeriodAheadAndCountsDown) {
  ChestByTime* chest = MakeChest(30.0);
  EXPECT_EQ(SaveKeys::UnlockChestTime().Get(), PackedDateTime::ToText(WallClock::FromUnixSeconds(kStart + 30 * kHour)));
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_FALSE(unlocked->activeSelf());
  // 30 hours show as hour 6: the day is not shown.
  EXPECT_EQ(chest->hours->text, "6");
  EXPECT_EQ(chest->min->text, "0");
  EXPECT_EQ(chest->sec->text, "0");
  EXPECT_EQ(chest->chestInfo->text, "Get 500 cash in 6 : 0 : 0 .");

  clock.AdvanceSeconds(kHour + 61.5);  // the check runs each real second
  Frames(70);
  EXPECT_EQ(chest->chestInfo->text, "Get 500 cash in 4 : 58 : 58 .");
  EXPECT_TRUE(log->ContainsSubstring("ChestByTime: next chest at 2027-01-02 06:00:00"));
}

TEST_F(ChestTest, TheCheckRunsOnRealTimeEvenWhilePaused) {
  ChestByTime* chest = MakeChest(1.0);
  Time::SetTimeScale(0.0f);
  clock.AdvanceSeconds(kHour + 1);
  Frames(70);  // a little over a real second of frames
  EXPECT_TRUE(chest->IsReady());
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_TRUE(unlocked->activeSelf());
  EXPECT_EQ(chest->chestInfo->text, "Get 500 cash Now.");
  EXPECT_EQ(chest->recievedCash->text, "Recieve 500 cash");
  EXPECT_EQ(chest->cashDisplayerText->text, "500 $");
}

TEST_F(ChestTest, AChestThatBecameDueWhileTheGameWasClosedIsReadyAtTheFirstCheck) {
  SetDue(kStart - 10);
  ChestByTime* chest = MakeChest();
  EXPECT_TRUE(chest->IsReady());
  EXPECT_TRUE(unlocked->activeSelf());
  // Due exactly now is not yet earlier than now.
  PlayerPrefs::DeleteAll();
  SetDue(kStart);
  EXPECT_FALSE(MakeChest()->IsReady());
}

TEST_F(ChestTest, AClaimPaysOnceAndStartsTheNextPeriod) {
  SetDue(kStart - 10);
  ChestByTime* chest = MakeChest(30.0);
  chest->GetReward();
  EXPECT_EQ(PrefsManager::getTotalCash(), 500);
  EXPECT_EQ(SaveKeys::UnlockChestTime().Get(), PackedDateTime::ToText(WallClock::FromUnixSeconds(kStart + 30 * kHour)));
  EXPECT_FALSE(chest->IsReady());
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_FALSE(unlocked->activeSelf());
  EXPECT_EQ(chest->hours->text, "6");
  chest->GetReward();  // not due: a stray second tap pays nothing
  EXPECT_EQ(PrefsManager::getTotalCash(), 500);
}

TEST_F(ChestTest, TheDueTimeSurvivesARestart) {
  MakeChest(30.0);
  const std::string stored = SaveKeys::UnlockChestTime().Get();
  clock.AdvanceSeconds(29 * kHour);
  ChestByTime* again = MakeChest(30.0);  // the menu opened again a day later
  EXPECT_EQ(SaveKeys::UnlockChestTime().Get(), stored);
  EXPECT_EQ(again->chestInfo->text, "Get 500 cash in 1 : 0 : 0 .");
  clock.AdvanceSeconds(kHour + 1);
  EXPECT_TRUE(MakeChest(30.0)->IsReady());
}

TEST_F(ChestTest, AClockMovedBackNeverMakesTheWaitLongerThanOnePeriod) {
  SetDue(kStart - 10);
  ChestByTime* chest = MakeChest(30.0);
  chest->GetReward();
  clock.AdvanceSeconds(-7 * 24 * kHour);  // a week back
  chest->Check();
  EXPECT_FALSE(chest->IsReady());
  EXPECT_EQ(chest->chestInfo->text, "Get 500 cash in 6 : 0 : 0 .");
  EXPECT_EQ(SaveKeys::UnlockChestTime().Get(),
            PackedDateTime::ToText(WallClock::FromUnixSeconds(kStart - 7 * 24 * kHour + 30 * kHour)));
  EXPECT_EQ(PrefsManager::getTotalCash(), 500);  // and it paid nothing more
}

TEST_F(ChestTest, TheCheckStartsAgainWhenTheMenuShowsTheChestAgain) {
  ChestByTime* chest = MakeChest(1.0);
  chest->gameObject()->SetActive(false);  // the player went to the shop: its routines stop
  clock.AdvanceSeconds(2 * 3600);
  Frames(120);
  EXPECT_FALSE(chest->IsReady());
  chest->gameObject()->SetActive(true);
  EXPECT_TRUE(chest->IsReady());
  EXPECT_TRUE(unlocked->activeSelf());
}

TEST_F(ChestTest, AnUnreadableDueTimeIsReportedAndKept) {
  SaveKeys::UnlockChestTime().Set("tomorrow");
  ChestByTime* chest = MakeChest();
  EXPECT_TRUE(log->ContainsSubstring("prefs: /UnlockChestTime: not a packed date-time"));
  EXPECT_TRUE(chest->IsReady());
  EXPECT_EQ(SaveKeys::UnlockChestTime().Get(), "tomorrow");
  chest->GetReward();
  EXPECT_EQ(SaveKeys::UnlockChestTime().Get(), PackedDateTime::ToText(WallClock::FromUnixSeconds(kStart + 30 * kHour)));
}

}  // namespace
}  // namespace sniper
