/*
 * Drives buying and equipping through the shop's screens and checks the result in the saved keys,
 * the cash and the visible buttons. A gun goes from ShowWeapon to BuyThisGun, then YesConfirm,
 * then EquipWeapon; an upgrade goes from Select to the buy button, the popup button and the equip
 * button. Ownership and equipping are stored apart, so the tests check them separately. The last
 * test calls ShopLedger directly with its own store and no screens.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "shop/SelectingWeapons.h"
#include "shop/ShopLedger.h"
#include "shop/ShopPopup.h"
#include "shop/UpgradeTypeEnum.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponType.h"
#include "shop/WeaponUpgrades.h"
#include "tests/shop/ShopFixture.h"

namespace sniper::test {
namespace {

class PurchaseTest : public ShopFixture {
 protected:
  // Shows sniper gun g (DRAGUNOV SVD, 2200, for g = 1) with `cash`.
  void ShowSniper(int g, int cash) {
    // Cash is stored before the view opens, so the screens start out with this balance.
    SaveKeys::PlayerTotalCash().Set(cash);
    OpenView("SniperMode");
    view().WeaponArrow(g);
    view().ShowWeapon(3, g);
  }
};

// One starting balance and its outcome; cashAfter equals cash wherever the confirmation must stay
// closed.
struct CashCase {
  int cash;
  bool confirmOpens;
  int cashAfter;
};

TEST_F(PurchaseTest, GunIsBoughtWithCashEqualToThePriceAndNotWithOneLess) {
  // The price is 2200, so 2200 leaves 0 and 100000 leaves 97800, while 2199 is refused and kept
  // whole. The negative balance must be refused too, not wrapped or reset.
  const CashCase cases[] = {{2200, true, 0}, {2199, false, 2199}, {-300, false, -300}, {100000, true, 97800}};
  for (const CashCase& c : cases) {
    SCOPED_TRACE(c.cash);
    // The first case buys the gun and the second needs it locked, so the fixture is rebuilt
    // between cases. Tearing down before setting up keeps the calls paired with the SetUp and
    // TearDown that the test framework makes itself.
    ShopFixture::TearDown();
    ShopFixture::SetUp();
    ShowSniper(1, c.cash);
    view().BuyThisGun();
    EXPECT_EQ(Shown("UI/Confirm Buy"), c.confirmOpens);
    EXPECT_EQ(Shown("UI/Not Enough Cash"), !c.confirmOpens);
    if (c.confirmOpens) view().YesConfirm();
    EXPECT_EQ(PrefsManager::getTotalCash(), c.cashAfter);
    // Comparing two booleans checks both directions: a refused purchase must also leave the gun
    // locked.
    EXPECT_EQ(PrefsManager::getGunStatus(3, 1) == "Unlocked", c.confirmOpens);
    if (c.confirmOpens) {
      EXPECT_FALSE(Shown("UI/Confirm Buy"));
      EXPECT_TRUE(Shown("UI/Browse/Equip"));
      EXPECT_TRUE(Shown("UI/Browse/Upgrade"));
      EXPECT_FALSE(Shown("UI/Browse/Buy"));
      EXPECT_EQ(view()._TotalCash->text, std::to_string(c.cashAfter));
    }
  }
}

TEST_F(PurchaseTest, SecondTapAndCashSpentMeanwhileChargeNothing) {
  ShowSniper(1, 7000);
  view().BuyThisGun();
  view().YesConfirm();
  view().YesConfirm();  // a second tap while the first is applied
  // 7000 - 2200 = 4800; a second charge would have left 2600.
  EXPECT_EQ(PrefsManager::getTotalCash(), 4800);

  // The confirmation is open for gun 2 (3600) when the cash drops below its price.
  view().ShowWeapon(3, 2);
  view().BuyThisGun();
  ASSERT_TRUE(Shown("UI/Confirm Buy"));
  // The 4800 in hand passed the check that opened the dialog, so the refusal has to come from a
  // fresh check inside YesConfirm.
  SaveKeys::PlayerTotalCash().Set(1000);
  view().YesConfirm();
  EXPECT_EQ(PrefsManager::getTotalCash(), 1000);
  EXPECT_EQ(PrefsManager::getGunStatus(3, 2), "");
  EXPECT_TRUE(Shown("UI/Not Enough Cash"));
}

TEST_F(PurchaseTest, EquipStoresTheGunItsListPositionAndItsPaint) {
  // Ownership is written straight to the save and the cash is 0, so equipping is tested without a
  // purchase.
  SaveKeys::SetGun(3, 2).Set("Unlocked");
  SaveKeys::UpgradeId(3, 2, UpgradeType::Paint_5).Set(4);  // the gold paint, which glows
  ShowSniper(2, 0);
  view().EquipWeapon();
  EXPECT_EQ(SaveKeys::SelectedWeaponType().Get(), 3);
  EXPECT_EQ(SaveKeys::SelectedWeaponid().Get(), 2);
  // This number is kept apart from the position 2 within the category: equipping writes both, and
  // they must describe the same gun.
  EXPECT_EQ(SaveKeys::SelectedWeaponIndex().Get(), 25);
  EXPECT_EQ(SaveKeys::WeaponSkinNumber().Get(), 4);
  // Equipping derives this flag from the stored paint: paint 4 has a glow, so it becomes 1.
  EXPECT_EQ(SaveKeys::UseWeaponMeshEffect().Get(), 1);
  EXPECT_TRUE(Shown("UI/Browse/Equipped"));
  EXPECT_TRUE(Shown("UI/Browse/Continue"));
  EXPECT_FALSE(Shown("UI/Browse/Equip"));
  // A gun that is not owned is shown but never handed out.
  view().ShowWeapon(3, 3);
  view().EquipWeapon();
  // The earlier choice must survive a refused equip, so the id is still 2 and not 3.
  EXPECT_EQ(SaveKeys::SelectedWeaponid().Get(), 2);
}

TEST_F(PurchaseTest, VideoButtonsWithoutAnAdManagerTellThePlayer) {
  std::string shown;
  // Takes the place of the real popup and keeps its heading and text for comparison.
  ShopPopup::SetHandler([&](const std::string&, const std::string& heading, const std::string& text, bool) {
    shown = heading + " / " + text;
    return true;
  });
  ShowSniper(2, 0);
  view().BuyThisGunAds();
  EXPECT_EQ(shown, "NETWORK ERROR / Ad not avaible, try again later.");
  EXPECT_TRUE(log->ContainsSubstring("no AdsManager"));
  // Cleared so that the second check cannot pass on the text left by the gun's button.
  shown.clear();
  workshop().buyUpgradeWithAds();
  EXPECT_EQ(shown, "NETWORK ERROR / Ad not avaible, try again later.");
  EXPECT_EQ(PrefsManager::getGunStatus(3, 2), "");
}

TEST_F(PurchaseTest, RewardedUnlockOwnsTheGunWithoutPaying) {
  ShowSniper(4, 10);
  // Calls the reward step directly, with no video. The balance of 10 is far below the gun's price
  // of 7500, so an unlock that went through the normal purchase would fail.
  WeaponType::Instence->BuyThisGunWithAds();
  EXPECT_EQ(PrefsManager::getGunStatus(3, 4), "Unlocked");
  EXPECT_EQ(PrefsManager::getTotalCash(), 10);
  EXPECT_TRUE(Shown("UI/Browse/Equip"));
}

class UpgradePurchaseTest : public PurchaseTest {
 protected:
  // Sniper gun 1 owned and on show, workshop open on the scope tab.
  WeaponUpgrades* OpenScopes(int cash) {
    // Ownership comes first because ShowWeapon chooses the buttons from it, and upgrading is
    // offered for owned guns.
    SaveKeys::SetGun(3, 1).Set("Unlocked");
    ShowSniper(1, cash);
    view().OnClickUpgradeBtn();
    workshop().InsertValuesInUpgradesWithOutEnablingThem();
    PressTab(static_cast<int>(UpgradeType::Scope_4));
    return Item(static_cast<int>(UpgradeType::Scope_4), 1);  // HUNTER X6, 900 x 1.2 = 1080
  }
};

TEST_F(UpgradePurchaseTest, ItemIsBoughtWithCashEqualToItsPriceThenEquipped) {
  WeaponUpgrades* item = OpenScopes(1080);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->Price, 1080);
  item->Select();
  EXPECT_EQ(workshop().PriceOfWeaponUpgrade->text, "PRICE :1080");
  EXPECT_TRUE(Shown("UI/Workshop/Buy Upgrade"));
  EXPECT_FALSE(Shown("UI/Workshop/Equip Upgrade"));
  // Pressing the button instead of calling the item's method also tests that Select attached the
  // right action to it.
  workshop().btnBuy->Press();
  EXPECT_TRUE(Shown("UI/Workshop/Buy Popup"));
  workshop().btnBuyPopup->Press();
  item->buyUpgrade();  // a second tap, after the popup closed, charges nothing
  EXPECT_EQ(PrefsManager::getTotalCash(), 0);
  EXPECT_EQ(PrefsManager::getUpgradeStatus(3, 1, UpgradeType::Scope_4, 1), "Unlocked");
  EXPECT_FALSE(item->_lock->activeSelf());
  // Owned, not yet equipped.
  EXPECT_EQ(SaveKeys::UpgradeId(3, 1, UpgradeType::Scope_4).Get(), 0);
  ASSERT_TRUE(Shown("UI/Workshop/Equip Upgrade"));
  workshop().btnEquip->Press();
  EXPECT_EQ(SaveKeys::UpgradeId(3, 1, UpgradeType::Scope_4).Get(), 1);
  // Equipping stores a statistic twice, once as the value for the gun and once as the change for
  // the menu bars; 50 is the first kind and 0.06 the second.
  EXPECT_FLOAT_EQ(SaveKeys::UpgradeStatGun(3, 1, UpgradeType::Scope_4, Stat::Range).Get(), 50.0f);
  EXPECT_FLOAT_EQ(SaveKeys::UpgradeStatUI(3, 1, UpgradeType::Scope_4, Stat::Accuracy).Get(), 0.06f);
  item->Select();
  EXPECT_TRUE(Shown("UI/Workshop/Upgrade Equipped"));
  EXPECT_FALSE(Shown("UI/Workshop/Equip Upgrade"));
}

TEST_F(UpgradePurchaseTest, OneBelowThePriceOpensNotEnoughCash) {
  WeaponUpgrades* item = OpenScopes(1079);
  item->Select();
  // One short of 1080 is refused at the first button, before the popup can open.
  workshop().btnBuy->Press();
  EXPECT_TRUE(Shown("UI/Not Enough Cash"));
  EXPECT_FALSE(Shown("UI/Workshop/Buy Popup"));
  EXPECT_EQ(PrefsManager::getTotalCash(), 1079);
}

TEST_F(UpgradePurchaseTest, SelectingAThenBAndEquippingFitsOnlyB) {
  SaveKeys::SetUpgrade(3, 1, UpgradeType::Scope_4, 1).Set("Unlocked");
  SaveKeys::SetUpgrade(3, 1, UpgradeType::Scope_4, 2).Set("Unlocked");
  OpenScopes(0);
  Item(4, 1)->OnEnable();
  Item(4, 2)->OnEnable();
  Item(4, 1)->Select();
  Item(4, 2)->Select();
  // Both items share this one button, so the item selected last must decide what is stored.
  workshop().btnEquip->Press();
  EXPECT_EQ(SaveKeys::UpgradeId(3, 1, UpgradeType::Scope_4).Get(), 2);
}

TEST_F(UpgradePurchaseTest, VideoUnlockIsOfferedOnTheTabsOfTheTable) {
  const struct {
    int gun;
    UpgradeType type;
    bool offered;
  } cases[] = {{1, UpgradeType::Magazine_3, true}, {2, UpgradeType::Scope_4, true},
               {3, UpgradeType::Silencer_2, true}, {4, UpgradeType::Paint_5, true},
               {2, UpgradeType::Laser_0, false},   {0, UpgradeType::Scope_4, false}};
  // The offer depends on the pair of gun and type: gun 2 has it for the scope but not for the
  // laser. The screen checks below use that same pair.
  for (const auto& c : cases)
    EXPECT_EQ(WeaponUpgrades::VideoUnlockable(c.gun, c.type), c.offered) << c.gun << " " << UpgradeTypeName(c.type);
  SaveKeys::SetGun(3, 2).Set("Unlocked");
  ShowSniper(2, 0);
  view().OnClickUpgradeBtn();
  workshop().InsertValuesInUpgradesWithOutEnablingThem();
  PressTab(4);
  Item(4, 2)->OnEnable();
  Item(4, 2)->Select();
  EXPECT_TRUE(Shown("UI/Workshop/Upgrade Video"));
  PressTab(0);
  Item(0, 1)->OnEnable();
  Item(0, 1)->Select();
  EXPECT_FALSE(Shown("UI/Workshop/Upgrade Video"));
}

TEST_F(UpgradePurchaseTest, ItemZeroIsOwnedAndNeverLocked) {
  OpenScopes(0);
  for (int u = 0; u < kUpgradeTypeCount; ++u) {
    PressTab(u);
    WeaponUpgrades* item = Item(u, 0);
    item->OnEnable();
    // Nothing was stored for these items, so the missing lock comes from the rule that item 0
    // belongs to the gun.
    EXPECT_FALSE(item->_lock->activeSelf()) << u;
  }
}

TEST(ShopLedgerTest, RefusesNegativePricesAndOwnedItems) {
  PreferenceStore s;
  PlayerPrefs::SetStore(&s);
  SaveKeys::PlayerTotalCash().Set(100);
  // Subtracting a price of -50 would raise the cash from 100 to 150, so it must be refused before
  // any arithmetic.
  EXPECT_EQ(ShopLedger::BuyGun(2, 1, -50), ShopLedger::Result::BadPrice);
  // Gun 0 and item 0 count as owned with no saved key, so they cannot be sold.
  EXPECT_EQ(ShopLedger::BuyGun(2, 0, 50), ShopLedger::Result::AlreadyOwned);
  EXPECT_EQ(ShopLedger::BuyUpgrade(2, 1, UpgradeType::Butt_1, 0, 50), ShopLedger::Result::AlreadyOwned);
  EXPECT_EQ(ShopLedger::BuyGun(2, 1, 100), ShopLedger::Result::Bought);
  // The cash is now 0, so this also shows that ownership is checked before the balance.
  EXPECT_EQ(ShopLedger::BuyGun(2, 1, 100), ShopLedger::Result::AlreadyOwned);
  EXPECT_EQ(SaveKeys::PlayerTotalCash().Get(), 0);
  // The store is a local variable; it must be detached before it is destroyed, or later code would
  // reach a dead object.
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace sniper::test
