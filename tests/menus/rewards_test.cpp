// The main menu's side of the rewards: the shared popup explains a failed
// free-cash video.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/services/DailyRewardsPanel.h"
#include "platform/services/ManualWallClock.h"
#include "save/ChestByTime.h"
#include "save/PrefsManager.h"
#include "platform/ui/Text.h"
#include "save/Constants.h"
#include "tests/menus/MenuFixture.h"

namespace sniper::test {
namespace {

using MenuRewardsTest = MenuTest;

TEST_F(MenuRewardsTest, AFailedFreeCashVideoExplainsItselfInTheSharedPopup) {
  Load("Main");
  ASSERT_NE(GenericPopup::instance.Get(), nullptr);
  GameObject* popup = GenericPopup::instance->popups.at(0).panel.Get();  // found while it is hidden
  ASSERT_NE(popup, nullptr);
  struct Case {
    bool userClosedAd;
    const char* text;
  };
  // Each pass hides the popup and freezes time again, so an open popup and a time scale of 1 can
  // only come from the call made in that pass.
  for (const Case& c : {Case{true, "Watch complete Ad To Get Reward"}, Case{false, "Ads Not Avaiable Try Agiain Later"}}) {
    popup->SetActive(false);
    Time::SetTimeScale(0.0f);
    Constants::RewardedAdFailedShow("cash", 250, c.userClosedAd);
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(Object("Popups/Popup/Panel/Heading")->GetComponent<Text>()->text, "Oops");
    EXPECT_EQ(Object("Popups/Popup/Panel/Description")->GetComponent<Text>()->text, c.text);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Longer than the roughly three seconds after which a self-closing popup shuts, so a popup
    // opened in that form would be gone by the next check.
    Advance(3.5);
    EXPECT_TRUE(popup->activeInHierarchy());  // it waits for its OK button
  }
  // Another kind fails quietly.
  popup->SetActive(false);
  // The flag is true as in the first case above, so the silence comes from the kind "cash2x" and
  // not from how the video ended.
  Constants::RewardedAdFailedShow("cash2x", 550, true);
  EXPECT_FALSE(popup->activeInHierarchy());
  // None of the failed amounts, 250 twice and 550 once, has reached the balance.
  EXPECT_EQ(Constants::GetCash(), 100);
}

// Runs the menu on a hand-set clock, so the calendar's day does not depend on the machine's date.
class MenuCalendarTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    clock.SetUnixSeconds(1798804800);  // 2027-01-01 12:00 UTC
    WallClock::Install(&clock);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is cleared before that
    // member is destroyed.
    WallClock::Install(nullptr);
    MenuTest::TearDown();
  }
  ManualWallClock clock;
};

TEST_F(MenuCalendarTest, TheMainMenuHoldsTheChestAndTheCalendarAndTheirVideosPay) {
  Load("Main");
  ASSERT_NE(GameObject::FindObjectOfType<ChestByTime>(), nullptr);
  DailyRewardsPanel* panel = DailyRewardsPanel::instance.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->days.size(), 7u);
  // Payments are checked as differences from this balance, so the starting cash does not matter.
  const int before = PrefsManager::getTotalCash();
  Object("Menu/Panels/Main Panel/Daily Button")->GetComponent<Button>()->Press();
  ASSERT_TRUE(Active("Menu/Panels/Daily Reward"));
  Object("Menu/Panels/Daily Reward/Panel/Claim")->GetComponent<Button>()->Press();
  EXPECT_EQ(PrefsManager::getTotalCash(), before + 100);
  // The two videos of the panel, as the ad side reports them.
  Constants::RewardedAd("doubleDailyReward", 0);
  // The amount passed was 0, so the second 100 comes from the day's reward: 100 + 100 = 200.
  EXPECT_EQ(PrefsManager::getTotalCash(), before + 200);
  Constants::RewardedAd("ClaimNext", 0);
  EXPECT_TRUE(Active("Menu/Panels/Daily Reward/Panel/Claim"));
  EXPECT_FALSE(Active("Menu/Panels/Daily Reward/Panel/Close"));
  EXPECT_FALSE(Active("Menu/Panels/Daily Reward/Panel/Next Day"));
  // ClaimNext only reopened the claim; this press pays the next day's 150, and 200 + 150 = 350.
  Object("Menu/Panels/Daily Reward/Panel/Claim")->GetComponent<Button>()->Press();
  EXPECT_EQ(PrefsManager::getTotalCash(), before + 350);
  // A failed video on the panel pays nothing and says nothing.
  Constants::RewardedAdFailedShow("doubleDailyReward", 0, true);
  EXPECT_EQ(PrefsManager::getTotalCash(), before + 350);
}

}  // namespace
}  // namespace sniper::test
