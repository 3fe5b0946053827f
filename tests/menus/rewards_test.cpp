// The main menu's side of the rewards: the shared popup explains a failed
// free-cash video.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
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
  for (const Case& c : {Case{true, "Watch complete Ad To Get Reward"}, Case{false, "Ads Not Avaiable Try Agiain Later"}}) {
    popup->SetActive(false);
    Time::SetTimeScale(0.0f);
    Constants::RewardedAdFailedShow("cash", 250, c.userClosedAd);
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(Object("Popups/Popup/Panel/Heading")->GetComponent<Text>()->text, "Oops");
    EXPECT_EQ(Object("Popups/Popup/Panel/Description")->GetComponent<Text>()->text, c.text);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Advance(3.5);
    EXPECT_TRUE(popup->activeInHierarchy());  // it waits for its OK button
  }
  // Another kind fails quietly.
  popup->SetActive(false);
  Constants::RewardedAdFailedShow("cash2x", 550, true);
  EXPECT_FALSE(popup->activeInHierarchy());
  EXPECT_EQ(Constants::GetCash(), 100);
}

}  // namespace
}  // namespace sniper::test
