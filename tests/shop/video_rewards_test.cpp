// The shop's two videos end to end: the buttons ask the ad gateway, and the
// reward dispatch unlocks the gun on show or the items of the workshop tab;
// a video that fails or is cut short leaves everything locked.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "shop/SelectingWeapons.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponType.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/FakeAdService.h"

namespace sniper::test {
namespace {

class ShopVideoTest : public ShopFixture {
 protected:
  void ShowSniper(int g) {
    OpenView("SniperMode");
    ads = Make("Ads")->AddComponent<FakeAdService>();
    view().WeaponArrow(g);
    view().ShowWeapon(3, g);
  }
  FakeAdService* ads = nullptr;
};

TEST_F(ShopVideoTest, TheGunVideoUnlocksTheGunOnShowWithoutPaying) {
  SaveKeys::PlayerTotalCash().Set(10);
  ShowSniper(4);
  view().BuyThisGunAds();
  ASSERT_EQ(ads->rewarded.size(), 1u);
  EXPECT_EQ(ads->Last().kind, "Guns");
  EXPECT_EQ(ads->Last().amount, 0);
  ads->CloseEarly();
  ads->FailToShow();
  EXPECT_EQ(PrefsManager::getGunStatus(3, 4), "");
  ads->Watch();
  EXPECT_EQ(PrefsManager::getGunStatus(3, 4), "Unlocked");
  EXPECT_EQ(PrefsManager::getTotalCash(), 10);
  EXPECT_TRUE(Shown("UI/Browse/Equip"));
}

TEST_F(ShopVideoTest, TheUpgradeVideoUnlocksItemsZeroToFourOfTheTab) {
  SaveKeys::SetGun(3, 2).Set("Unlocked");
  ShowSniper(2);
  view().OnClickUpgradeBtn();
  workshop().InsertValuesInUpgradesWithOutEnablingThem();
  PressTab(static_cast<int>(UpgradeType::Scope_4));
  workshop().buyUpgradeWithAds();
  EXPECT_EQ(ads->Last().kind, "Upgrades");
  ads->CloseEarly();
  EXPECT_EQ(PrefsManager::getUpgradeStatus(3, 2, UpgradeType::Scope_4, 1), "Locked");
  EXPECT_TRUE(Shown("UI/Workshop"));

  workshop().btnEquip->onClick.AddListener([] {});  // an action left by the item tapped before
  ads->Watch();
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(PrefsManager::getUpgradeStatus(3, 2, UpgradeType::Scope_4, k), "Unlocked");
  EXPECT_EQ(PrefsManager::getUpgradeStatus(3, 2, UpgradeType::Scope_4, 5), "Locked");
  EXPECT_EQ(PrefsManager::getUpgradeStatus(3, 2, UpgradeType::Laser_0, 1), "Locked");
  EXPECT_TRUE(Ui("UI/Workshop/Equip Upgrade")->activeSelf());
  EXPECT_EQ(workshop().btnEquip->onClick.listenerCount(), 0);
  EXPECT_FALSE(Ui("UI/Workshop/Buy Upgrade")->activeSelf());
  EXPECT_FALSE(Ui("UI/Workshop/Buy Popup")->activeSelf());
  EXPECT_FALSE(Shown("UI/Workshop"));
  EXPECT_TRUE(Shown("UI/Browse"));
}

}  // namespace
}  // namespace sniper::test
