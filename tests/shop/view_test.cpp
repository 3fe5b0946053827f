/*
 * Checks what the shop's browsing screen shows for a given save: which buttons are up, how the
 * statistic bars are filled, which gun and category stand on the stage and where the camera goes.
 * Most tests write save keys first, then open the view in sniper or assault mode and compare
 * widgets with catalogue values. The order matters, because opening the view or showing a gun is
 * what reads the keys. WeaponType::Instence is expected to follow the gun on show.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"
#include "shop/SelectingWeapons.h"
#include "shop/WeaponType.h"
#include "tests/shop/ShopFixture.h"

namespace sniper::test {
namespace {

class ViewTest : public ShopFixture {};

// One saved state and the buttons it should give; video is compared for locked guns alone.
struct ButtonCase {
  const char* what;
  int equippedType, equippedId;  // stored equipped gun
  int gun;                       // sniper gun on show
  bool owned;
  bool equip, equipped, cont, upgrade, buy, video;
};

TEST_F(ViewTest, ButtonsFollowOwnershipAndTheEquippedGun) {
  // Rows share one save, so a gun unlocked by a row stays unlocked. The locked rows therefore use
  // guns 2, 3 and 4, which no row unlocks.
  const ButtonCase cases[] = {
      {"owned and equipped", 3, 1, 1, true, false, true, true, true, false, false},
      {"owned, another equipped", 3, 0, 1, true, true, false, false, true, false, false},
      {"same index in another category equipped", 1, 1, 1, true, true, false, false, true, false, false},
      {"locked, index 2 unlocks by video", 3, 0, 2, false, false, false, false, false, true, true},
      {"locked, index 4 unlocks by video", 3, 0, 4, false, false, false, false, false, true, true},
      {"locked, index 3 never does", 3, 0, 3, false, false, false, false, false, true, false},
      {"free starter gun", 3, 5, 0, true, true, false, false, true, false, false},
  };
  OpenView("SniperMode");
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Type and id are both needed to tell which gun is equipped: the third row stores id 1 under
    // type 1, and sniper gun 1 must still offer Equip.
    SaveKeys::SelectedWeaponType().Set(c.equippedType);
    SaveKeys::SelectedWeaponid().Set(c.equippedId);
    // Gun 0 gets no key, which lets the last row show that the starter gun is owned without one.
    if (c.owned && c.gun != 0) SaveKeys::SetGun(3, c.gun).Set("Unlocked");
    view().ShowWeapon(3, c.gun);
    EXPECT_EQ(WeaponType::Instence.Get(), Gun(3, c.gun));
    EXPECT_EQ(Shown("UI/Browse/Equip"), c.equip);
    EXPECT_EQ(Shown("UI/Browse/Equipped"), c.equipped);
    EXPECT_EQ(Shown("UI/Browse/Continue"), c.cont);
    EXPECT_EQ(Shown("UI/Browse/Upgrade"), c.upgrade);
    EXPECT_EQ(Shown("UI/Browse/Buy"), c.buy);
    if (!c.owned) {
      EXPECT_EQ(Shown("UI/Browse/Buy Video"), c.video);
    }
  }
}

TEST_F(ViewTest, OutsideTheMainSceneTheVideoButtonIsLeftAlone) {
  OpenView("SniperMode", "ShopTest");
  // Gun 2 would turn this button on in the main scene, so starting from off makes an unwanted
  // change visible.
  Ui("UI/Browse/Buy Video")->SetActive(false);
  view().ShowWeapon(3, 2);
  EXPECT_FALSE(Shown("UI/Browse/Buy Video"));
  EXPECT_TRUE(Shown("UI/Browse/Buy"));
}

TEST_F(ViewTest, StatPanelShowsNamePriceCategoryAndBars) {
  OpenView("SniperMode");
  view().ShowWeapon(3, 4);
  EXPECT_EQ(view().weaponStats.gunName->text, "BARRETT 50");
  EXPECT_EQ(view().weaponStats.gunPrice->text, "7500 $");
  EXPECT_EQ(view().weaponStats.weaponType->text, "SNIPER");
  // In the order Damage, Range, FireRate, Accuracy; no upgrades are stored here, so the bars equal
  // the gun's own values.
  const float base[] = {0.95f, 0.9f, 0.25f, 0.6f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(view().weaponStats.stateData[i].FilledState->fillAmount, base[i]) << i;
}

TEST_F(ViewTest, BarsAddTheStoredChangesOfTheStatisticsTheEquippedItemsList) {
  // Scope item 1 of sniper gun 0 lists Accuracy and Range; laser item 2 lists Accuracy and Range too.
  SaveKeys::UpgradeId(3, 0, UpgradeType::Scope_4).Set(1);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Scope_4, Stat::Accuracy).Set(0.06f);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Scope_4, Stat::Range).Set(0.05f);
  // Left by an item equipped before: the scope the gun carries now does not list it.
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Scope_4, Stat::Damage).Set(0.5f);
  SaveKeys::UpgradeId(3, 0, UpgradeType::Laser_0).Set(2);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Laser_0, Stat::Accuracy).Set(0.08f);
  SaveKeys::UpgradeStatUI(3, 0, UpgradeType::Laser_0, Stat::Range).Set(0.04f);
  // Opened after the keys are written, because the bars are filled while the gun is being shown.
  OpenView("SniperMode");
  const auto& rows = view().weaponStats.stateData;
  // The stale 0.5 must be ignored: adding it would give 1.05 instead of 0.55.
  EXPECT_FLOAT_EQ(rows[0].FilledState->fillAmount, 0.55f);
  EXPECT_FLOAT_EQ(rows[1].FilledState->fillAmount, 0.6f + 0.05f + 0.04f);
  EXPECT_FLOAT_EQ(rows[2].FilledState->fillAmount, 0.3f);
  // Accuracy is 0.6 + 0.06 + 0.08 = 0.74, so changes from different upgrade types add up.
  EXPECT_FLOAT_EQ(rows[3].FilledState->fillAmount, 0.6f + 0.06f + 0.08f);
  // Without the scope's changes (the workshop's preview base on the scope tab).
  const std::vector<float> noScope = view().GetStateValue(3, 0, static_cast<int>(UpgradeType::Scope_4), false);
  // With the scope left out, 0.6 + 0.08 = 0.68 remains: the laser's change still counts.
  EXPECT_FLOAT_EQ(noScope[3], 0.6f + 0.08f);
}

TEST_F(ViewTest, AssaultModeFreshInstallShowsTheFirstAssaultGunWithScopeOne) {
  OpenView("AssultMode");
  EXPECT_TRUE(Ui("/Weapon Stand/Gun Stand/Category 1")->activeSelf());
  EXPECT_EQ(WeaponType::Instence.Get(), Gun(1, 0));
  // Nothing was saved before, so opening the view must itself have written scope 1; the bar below
  // depends on it.
  EXPECT_EQ(SaveKeys::UpgradeId(1, 0, UpgradeType::Scope_4).Get(), 1);
  // Scope 1 of the assault guns lists Accuracy: its bar stands 0.03 above the base 0.5.
  EXPECT_FLOAT_EQ(view().weaponStats.stateData[3].FilledState->fillAmount, 0.53f);
  // The first set-up equips the owned gun on show.
  EXPECT_EQ(SaveKeys::SelectedWeaponType().Get(), 1);
  EXPECT_EQ(SaveKeys::SelectedWeaponIndex().Get(), 10);
}

TEST_F(ViewTest, CategorySwitchShowsOneContainerAndAGunThatExists) {
  OpenView("AssultMode");
  // Index 7 exists among the 9 assault guns but not among the 4 pistols, which sets up the
  // fallback below.
  view().WeaponArrow(7);  // the eighth assault gun
  view().EnableWeaponPanel(0);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(Ui("/Weapon Stand/Gun Stand/Category " + std::to_string(t))->activeSelf(), t == 0) << t;
  EXPECT_EQ(SaveKeys::MenuWeaponPanel().Get(), 0);
  // An index too high for the new category goes back to 0, not to the last gun, 3.
  EXPECT_EQ(SelectingWeapons::gunIndex, 0) << "the pistols have no eighth gun";
  EXPECT_EQ(WeaponType::Instence.Get(), Gun(0, 0));
  EXPECT_EQ(view().weaponStats.weaponType->text, "PISTOL");
  view().WeaponArrow(2);
  view().EnableWeaponPanel(2);
  // Index 2 exists in this category, so it is kept across the switch instead of being reset.
  EXPECT_EQ(WeaponType::Instence.Get(), Gun(2, 2));
  EXPECT_TRUE(Gun(2, 2)->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Gun(0, 0)->gameObject()->activeInHierarchy());
  EXPECT_EQ(view().weaponStats.gunName->text, "THUMPER DRUM");
}

TEST_F(ViewTest, EditedSaveDataFallsBackWithoutCrashing) {
  // Categories run from 0 to 3 and the keys below are out of range as well. The view must replace
  // such values by the first assault gun and log what it dropped, since a save can hold any
  // number.
  SaveKeys::MenuWeaponPanel().Set(9);
  SaveKeys::MenuWeaponEquiped().Set(-4);
  SaveKeys::UpgradeId(1, 0, UpgradeType::Paint_5).Set(77);
  SaveKeys::UpgradeId(1, 0, UpgradeType::Laser_0).Set(-1);
  OpenView("AssultMode");
  EXPECT_EQ(WeaponType::Instence.Get(), Gun(1, 0));
  EXPECT_TRUE(log->ContainsSubstring("category 9 is not in the catalogue"));
  EXPECT_TRUE(log->ContainsSubstring("has no Paint_5 item 77"));
}

TEST_F(ViewTest, SniperModeHidesTheAssaultTabsAndShowsTheSnipers) {
  OpenView("SniperMode");
  // Sniper mode must leave a single category tab, otherwise the player could switch to guns of the
  // other mode.
  for (int t = 0; t < 3; ++t) EXPECT_FALSE(Shown("UI/Browse/Tab " + std::to_string(t)));
  EXPECT_TRUE(Shown("UI/Browse/Tab 3"));
  EXPECT_TRUE(Ui("/Weapon Stand/Gun Stand/Category 3")->activeSelf());
}

TEST_F(ViewTest, CameraGlidesTwiceTheFrameTimeOfTheWayEachTick) {
  OpenView("SniperMode");
  const Vec3 home = view().GunsCamera->transform()->position();
  const Vec3 dest(7.5f, 0.2f, 193.6f);
  view().cameraDestinationPosition = dest;
  Frames(1);
  const Vec3 p = view().GunsCamera->transform()->position();
  // One frame is 1/60 s, so the camera covers 2/60, about 0.033, of the remaining distance.
  const Vec3 expected = home + (dest - home) * (2.0f / 60.0f);
  EXPECT_NEAR(p.x, expected.x, 1e-4f);
  EXPECT_NEAR(p.z, expected.z, 1e-4f);
  Advance(5.0);
  // The gap shrinks by a thirtieth per tick and never quite closes. After 300 ticks about 0.00004
  // of it is left, hence the tolerance.
  EXPECT_NEAR(view().GunsCamera->transform()->position().x, dest.x, 1e-3f);
}

}  // namespace
}  // namespace sniper::test
