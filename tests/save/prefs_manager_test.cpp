/*
 * Checks the saved-game accessors against the raw store beneath them: the key text that each write
 * composes, what an absent or wrongly typed key reads as, which writers flush, and which add to
 * the stored value instead of replacing it. The tests go through the accessors and then look at
 * the fixture's ordered record of writes, or plant raw PlayerPrefs values and read them back
 * through the accessors. Several tests walk a table in one loop over one store, so a row sees
 * whatever earlier rows left behind. Tests that compare the record row by row therefore clear it
 * before each operation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "save/Constants.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "tests/save/SaveFixture.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

using PM = PrefsManager;

std::string Text(int v) { return std::to_string(v); }
// Needed beside the int overload: without it a bool would promote to int and read "1" or "0"
// instead of "true" or "false".
std::string Text(bool v) { return v ? "true" : "false"; }

// Adds a view by key to the base fixture's write record, so that a test can compare a whole
// sequence of writes with one vector.
class PrefsManagerTest : public SaveFixture {
 protected:
  // Keys of the value writes recorded so far, in order.
  std::vector<std::string> WrittenKeys() const {
    std::vector<std::string> keys;
    // Flush records are skipped so that key lists compare alike for flushing and non-flushing
    // setters; flushing has its own test below.
    for (const PrefWrite& w : writes)
      if (w.kind != PrefWriteKind::Flush) keys.push_back(w.key);
    return keys;
  }
};

// Nothing has been seeded here, so every row shows the fallback of the accessor itself. Fallbacks
// belong to the accessor and not to the kind of value: total cash falls back to 0 but
// Constants::GetCash to 100, and a completion status to "Null" where a current-level status gives
// an empty string.
TEST_F(PrefsManagerTest, EmptyStoreReadsTheAbsentDefaultsWithoutWriting) {
  struct Case {
    const char* read;
    // Returns text so that int, bool, string and enum reads fit one table, and is a function so
    // that the read happens inside the loop.
    std::function<std::string()> value;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"getTotalCash", [] { return Text(PM::getTotalCash()); }, "0"},
      {"Constants::GetCash", [] { return Text(Constants::GetCash()); }, "100"},
      {"Constants::GetCoins", [] { return Text(Constants::GetCoins()); }, "100"},
      {"getLevelCompleteStatus(n, m)", [] { return PM::getLevelCompleteStatus(3, 1); }, "Null"},
      {"getLevelCompleteStatus(n)", [] { return PM::getLevelCompleteStatus(3); }, "Null"},
      {"getCurrentLevelStatus(n, m)", [] { return PM::getCurrentLevelStatus(3, 1); }, ""},
      {"getCurrentLevel", [] { return Text(PM::getCurrentLevel()); }, "0"},
      {"getSelectedGun", [] { return Text(PM::getSelectedGun()); }, "1"},
      {"getGunType", [] { return Text(PM::getGunType()); }, "1"},
      {"getSelectedSecondary", [] { return Text(PM::getSelectedSecondary()); }, "1"},
      {"getGrenadesAmount", [] { return Text(PM::getGrenadesAmount()); }, "3"},
      {"getSelectedSilencer", [] { return Text(PM::getSelectedSilencer(2)); }, "-1"},
      {"getSelectedButt", [] { return Text(PM::getSelectedButt(2)); }, "-1"},
      {"getSelectedScope", [] { return Text(PM::getSelectedScope(2)); }, "0"},
      {"GetScopeStatus", [] { return PM::GetScopeStatus(1, 2); }, ""},
      {"getUpgradeStatus item 3", [] { return PM::getUpgradeStatus(1, 2, UpgradeType::Scope_4, 3); }, "Locked"},
      {"GetSelectedUpgradeTypeOfSelectedWeapon",
       [] { return Text(PM::GetSelectedUpgradeTypeOfSelectedWeapon(1, 2, UpgradeType::Scope_4)); }, "0"},
      {"GetSelectedUpgradeType", [] { return UpgradeTypeName(PM::GetSelectedUpgradeType()); }, "Laser_0"},
      {"GetplayerXP", [] { return Text(Constants::GetplayerXP()); }, "10"},
      {"GetIsSound", [] { return Text(Constants::GetIsSound()); }, "true"},
      {"isLevelLocked(0)", [] { return Text(Constants::isLevelLocked(0)); }, "false"},
      {"isLevelLocked(1)", [] { return Text(Constants::isLevelLocked(1)); }, "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value(), c.expected) << c.read;
  // Checked once after the whole table: a getter that stored its fallback on a miss would leave a
  // record here and make the key present for later HasKey calls.
  EXPECT_TRUE(writes.empty()) << "a read wrote to the store";
}

TEST_F(PrefsManagerTest, FirstRunSeedsOnceAndDurably) {
  // Fixes the starting point at 0, so the 5000 read after seeding is the seed's own payment.
  EXPECT_EQ(PM::getTotalCash(), 0);
  ASSERT_TRUE(PM::SeedFirstRun());
  EXPECT_EQ(PM::getTotalCash(), 5000);
  EXPECT_EQ(PM::getCurrentLevelStatus(0, 0), "Unlocked");
  EXPECT_EQ(PM::getCurrentLevel(), 0);
  EXPECT_EQ(PM::getSelectedGun(), 1);
  EXPECT_EQ(PM::getFirstTimePlay(), "No");
  // The flush has to be the last record. A value written after it would still be waiting for some
  // later flush.
  EXPECT_TRUE(EndsWithFlush());

  // Every later menu creation calls it again: nothing more is paid.
  EXPECT_FALSE(PM::SeedFirstRun());
  // A second payment would read 10000 here. The return value alone would not show that.
  EXPECT_EQ(PM::getTotalCash(), 5000);
}

TEST_F(PrefsManagerTest, FirstRunUnlocksLevelZeroOfTheStoredModeAndAddsToCash) {
  // The stored mode picks the second number of the level key, so with mode 1 seeding must write
  // CurrentLevel0Status1.
  SaveKeys::ModeType().Set(1);
  PM::setTotalCash(200);
  PM::setCurrentLevel(7);
  ASSERT_TRUE(PM::SeedFirstRun());
  EXPECT_EQ(PM::getCurrentLevelStatus(0, 1), "Unlocked");
  // The raw store is asked because getCurrentLevelStatus returns an empty string for an absent key
  // as well, which would not tell absent from stored empty.
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel0Status0"));
  // Seeding adds to cash already held: 200 + 5000 = 5200. The current level is treated
  // differently, as the 7 stored above is replaced by 0.
  EXPECT_EQ(PM::getTotalCash(), 5200);
  EXPECT_EQ(PM::getCurrentLevel(), 0);
}

// Key text is the format of existing save data, so changing how a key is composed would orphan the
// values stored under the old text. Note the two spellings of an upgrade type: ownership keys use
// its name (Scope_4), while equipped-item keys use its number (4).
TEST_F(PrefsManagerTest, OperationsWriteTheExactComposedKeys) {
  struct Case {
    const char* op;
    std::function<void()> run;
    // The full sequence in order, so an extra key, a missing one or a changed order fails the row.
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"setLevelsStars", [] { PM::setLevelsStars(12, 3); }, {"Level12Stars"}},
      {"setLevelBestTime", [] { PM::setLevelBestTime(4, 30); }, {"Level4BestTime"}},
      {"setLevelCompleteStatus(n, m)", [] { PM::setLevelCompleteStatus(12, 1, PM::completed); },
       {"Level12CompleteStatus1"}},
      {"setCurrentLevelStatus(n, m)", [] { PM::setCurrentLevelStatus(0, 0, PM::unLocked); },
       {"CurrentLevel0Status0"}},
      {"negative level", [] { PM::setCurrentLevelStatus(-1, 1, PM::unLocked); }, {"CurrentLevel-1Status1"}},
      {"setLevelCompleteStatus(n)", [] { PM::setLevelCompleteStatus(7, PM::completed); }, {"Level7CompleteStatus"}},
      {"setCurrentLevelStatus(n)", [] { PM::setCurrentLevelStatus(7, PM::unLocked); }, {"CurrentLevel7Status"}},
      {"setModeType", [] { PM::setModeType("AssultMode"); }, {"modeType"}},
      {"setFirstTimePlay", [] { PM::setFirstTimePlay(PM::no); }, {"FirstTimePlayer"}},
      {"setGunStatus(t, g)", [] { PM::setGunStatus(3, 2, PM::unLocked); }, {"SetGun_3_2"}},
      {"setUpgradeStatus", [] { PM::setUpgradeStatus(1, 0, UpgradeType::Scope_4, 2, PM::unLocked); },
       {"SetUpgrade_1_0_Scope_4_2"}},
      {"SetSelectedWeaponId", [] { PM::SetSelectedWeaponId(5); }, {"SelectedWeaponid"}},
      {"SetSelectedUpgradeType", [] { PM::SetSelectedUpgradeType(UpgradeType::Paint_5); }, {"SelectedUpgradeType"}},
      {"setSecondaryStatus", [] { PM::setSecondaryStatus(2, PM::yes); }, {"SetSecondary2Status"}},
      {"setMagzineStatus", [] { PM::setMagzineStatus(1, 4, PM::yes); }, {"Magzine1Gun4Status"}},
      {"setSkinStatus", [] { PM::setSkinStatus(0, 4, PM::yes); }, {"Skin0Gun4Status"}},
      {"setSelectedSilencer", [] { PM::setSelectedSilencer(4, 2); }, {"SelectedSilencer4"}},
      {"setTotalGold", [] { PM::setTotalGold(1); }, {"PlayerTotalGold"}},
      {"setTotalSlowMo", [] { PM::setTotalSlowMo(1); }, {"SlowMo"}},
      {"setlastOpenLevel", [] { PM::setlastOpenLevel(1); }, {"lastLevel"}},
      {"UnlockNextLevel", [] { Constants::UnlockNextLevel(4); }, {"Level5"}},
      {"SetplayerXP", [] { Constants::SetplayerXP(4); }, {"playerXP"}},
      {"SetIsSound", [] { Constants::SetIsSound(false); }, {"Sound"}},
      {"SetSelectedUpgradeTypeOfSelectedWeapon",
       [] {
         // The equipped item's id goes first, then a UI and a Gun key for each listed statistic in
         // list order, not enumeration order. Accuracy is statistic 3 and Range is 1, hence the
         // _3_ keys before the _1_ keys.
         PM::SetSelectedUpgradeTypeOfSelectedWeapon(1, 0, UpgradeType::Scope_4, 1,
                                                    {{Stat::Accuracy, 0.03f, 0.0f}, {Stat::Range, 0.1f, 2.0f}}, false);
       },
       {"upgradeId1_0_4", "upgradeId1_0_4_3_UI", "upgradeId1_0_4_3_Gun", "upgradeId1_0_4_1_UI",
        "upgradeId1_0_4_1_Gun"}},
  };
  for (const Case& c : cases) {
    // Drops the records of the previous row, so the comparison sees this operation's writes alone.
    writes.clear();
    c.run();
    EXPECT_EQ(WrittenKeys(), c.keys) << c.op;
  }
}

// An IntKey joins a key's text to its fallback. Two keys may share text and still differ: Sound
// and SoundForIsSound both name "Sound", yet read 0 and 1 when it is absent, so swapping one for
// the other changes what a new player gets.
TEST_F(PrefsManagerTest, KeysOfOtherScreensHaveTheirExactTextAndDefault) {
  struct Case {
    IntKey key;
    std::string text;
    // What Get() returns while the store has no such key.
    int absent;
  };
  const std::vector<Case> cases = {
      {SaveKeys::GameStar(12, 1), "GameStar121", 0},
      {SaveKeys::LevelStarsOld(4), "star4", 0},
      {SaveKeys::GameType(), "Game Type", 0},
      {SaveKeys::isConsentYes(), "isConsentYes", -1},
      {SaveKeys::PlayerAge(), "PlayerAge", 16},
      {SaveKeys::QualityLevel(), "QualityLevel", 2},
      {SaveKeys::uiControls(), "uiControls", 1},
      {SaveKeys::AutoShoot(), "AutoShoot", 1},
      {SaveKeys::MenuWeaponPanel(), "MenuWeaponPanel", 1},
      {SaveKeys::Sound(), "Sound", 0},
      {SaveKeys::SoundForIsSound(), "Sound", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.key, c.text);
    EXPECT_EQ(c.key.Get(), c.absent) << c.text;
  }
  // Reads as type 0, gun 3, Paint_5 as 5, Damage as 0, then the suffix that parts the gun value
  // from the UI value.
  EXPECT_EQ(SaveKeys::UpgradeStatGun(0, 3, UpgradeType::Paint_5, Stat::Damage).key, "upgradeId0_3_5_0_Gun");
  EXPECT_EQ(SaveKeys::ControlPositionX(3).key, "3positionX");
  EXPECT_EQ(SaveKeys::ControlTransparency(0).key, "0Transparency");
  EXPECT_FLOAT_EQ(SaveKeys::mouseSensitivity().Get(), 3.3f);
  // The same key with another fallback: Get() uses the key's own 3.3, while GetOr takes the
  // caller's, here 3.0. Once a value is stored the difference disappears.
  EXPECT_FLOAT_EQ(SaveKeys::mouseSensitivity().GetOr(SaveKeys::kLookSensitivityAbsent), 3.0f);
}

// Gun 0 of each type and item 0 of each upgrade slot count as owned whatever the store holds. The
// rest depend on their keys, and their fallbacks differ: an unowned gun reads as an empty string
// but an unowned upgrade as "Locked". Ownership is therefore tested by comparing with "Unlocked",
// not by looking for "Locked".
TEST_F(PrefsManagerTest, StarterGunsAndBuiltInPartsAreOwnedWithoutAKey) {
  PlayerPrefs::SetString("SetGun_2_0", "Locked");  // ignored: gun 0 is never read from the store
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(PM::getGunStatus(t, 0), "Unlocked") << t;
    EXPECT_EQ(PM::getGunStatus(t, 3), "") << t;
    for (int u = 0; u < kUpgradeTypeCount; ++u) {
      EXPECT_EQ(PM::getUpgradeStatus(t, 2, static_cast<UpgradeType>(u), 0), "Unlocked");
      EXPECT_EQ(PM::getUpgradeStatus(t, 2, static_cast<UpgradeType>(u), 1), "Locked");
    }
  }
  // After these two writes the checks change one index at a time, weapon type, then upgrade type,
  // then gun, to show that each is part of the key and nothing leaks to a neighbour.
  PM::setGunStatus(2, 3, PM::unLocked);
  PM::setUpgradeStatus(2, 3, UpgradeType::Silencer_2, 1, PM::unLocked);
  EXPECT_EQ(PM::getGunStatus(2, 3), "Unlocked");
  EXPECT_EQ(PM::getGunStatus(3, 3), "");
  EXPECT_EQ(PM::getUpgradeStatus(2, 3, UpgradeType::Silencer_2, 1), "Unlocked");
  EXPECT_EQ(PM::getUpgradeStatus(2, 3, UpgradeType::Scope_4, 1), "Locked");
  EXPECT_EQ(PM::getUpgradeStatus(2, 2, UpgradeType::Silencer_2, 1), "Locked");
}

// Statistics are stored per slot and not per item, so equipping item 1 after item 2 replaces just
// the statistics item 1 lists. Damage, Range and FireRate keep item 2's values; Accuracy goes from
// 0.4 and 1.5 to 0.03 and 0.
TEST_F(PrefsManagerTest, EquippingAnUpgradeKeepsTheStatisticsItDoesNotList) {
  // Has to exist before the equip calls, as their log lines are checked at the end.
  LogRecorder log;
  const UpgradeType scope = UpgradeType::Scope_4;
  PM::SetSelectedUpgradeTypeOfSelectedWeapon(
      1, 0, scope, 2,
      {{Stat::Damage, 0.1f, 5.0f}, {Stat::Range, 0.2f, 10.0f}, {Stat::FireRate, 0.3f, -0.01f},
       {Stat::Accuracy, 0.4f, 1.5f}},
      false);
  PM::SetSelectedUpgradeTypeOfSelectedWeapon(1, 0, scope, 1, {{Stat::Accuracy, 0.03f, 0.0f}}, true);

  EXPECT_EQ(PM::GetSelectedUpgradeTypeOfSelectedWeapon(1, 0, scope), 1);
  // Without a list of statistics all four come back in enumeration order, which the loop below
  // relies on when it indexes the expected arrays.
  const std::vector<Stats> all = PM::GetStatsOfSelectedWeaponUpgrade(1, 0, scope, 1);
  ASSERT_EQ(all.size(), 4u);
  const float ui[] = {0.1f, 0.2f, 0.3f, 0.03f};
  // The last entry is a listed zero. It must overwrite the earlier 1.5, so zero cannot be taken to
  // mean "not listed".
  const float gun[] = {5.0f, 10.0f, -0.01f, 0.0f};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(all[s].stat, static_cast<Stat>(s));
    EXPECT_FLOAT_EQ(all[s].valueForUpgradeUI, ui[s]) << s;
    EXPECT_FLOAT_EQ(all[s].valueForGun, gun[s]) << s;
  }
  // The item number is not part of the keys: any k reads the equipped item's values.
  const std::vector<Stats> listed = PM::GetStatsOfSelectedWeaponUpgrade(1, 0, scope, 7, {Stat::Accuracy, Stat::Damage});
  // With a list, the result has the list's length and order: Accuracy comes before Damage although
  // its number is higher.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].stat, Stat::Accuracy);
  EXPECT_FLOAT_EQ(listed[0].valueForUpgradeUI, 0.03f);
  EXPECT_EQ(listed[1].stat, Stat::Damage);
  EXPECT_FLOAT_EQ(listed[1].valueForGun, 5.0f);
  // Other slots and guns are untouched.
  for (const Stats& s : PM::GetStatsOfSelectedWeaponUpgrade(1, 0, UpgradeType::Laser_0, 0)) {
    EXPECT_EQ(s.valueForGun, 0.0f);
    EXPECT_EQ(s.valueForUpgradeUI, 0.0f);
  }
  EXPECT_EQ(PM::GetSelectedUpgradeTypeOfSelectedWeapon(1, 1, scope), 0);

  // Equipping leaves the flush to someone else, even though one call with four statistics writes
  // nine keys: the id and two for each statistic.
  EXPECT_EQ(Flushes(), 0);
  // These lines match the second equip, the one whose last argument is true.
  EXPECT_TRUE(log.ContainsSubstring("upgradeId1_0_4 = 1"));
  EXPECT_TRUE(log.ContainsSubstring("upgradeId1_0_4_3_UI = 0.03"));
}

// Separates setters that push their value out at once from those that leave it pending until some
// later flush. Moving an accessor from one group to the other changes what survives if the process
// is killed.
TEST_F(PrefsManagerTest, SettersFlushAndPropertiesDoNot) {
  struct Case {
    const char* op;
    std::function<void()> run;
    // True demands a flush as the last record; false demands that no flush happens at all.
    bool flushes;
  };
  const std::vector<Case> cases = {
      {"setTotalCash", [] { PM::setTotalCash(10); }, true},
      {"setLevelsStars", [] { PM::setLevelsStars(1, 2); }, true},
      {"setLevelBestTime", [] { PM::setLevelBestTime(1, 2); }, true},
      {"setLevelCompleteStatus", [] { PM::setLevelCompleteStatus(1, 0, PM::completed); }, true},
      {"setCurrentLevelStatus", [] { PM::setCurrentLevelStatus(1, 0, PM::unLocked); }, true},
      {"setCurrentLevel", [] { PM::setCurrentLevel(3); }, true},
      {"setModeType", [] { PM::setModeType("SniperMode"); }, true},
      {"setFirstTimePlay", [] { PM::setFirstTimePlay(PM::no); }, true},
      {"setSelectedGun", [] { PM::setSelectedGun(2); }, true},
      {"setGunStatus", [] { PM::setGunStatus(1, 1, PM::unLocked); }, true},
      {"setUpgradeStatus", [] { PM::setUpgradeStatus(1, 1, UpgradeType::Butt_1, 1, PM::unLocked); }, true},
      {"setGunType", [] { PM::setGunType(2); }, true},
      {"setSelectedSecondary", [] { PM::setSelectedSecondary(2); }, true},
      {"setGrenadesAmount", [] { PM::setGrenadesAmount(1); }, true},
      {"setTotalSlowMo", [] { PM::setTotalSlowMo(1); }, true},
      {"setScopeStatus", [] { PM::setScopeStatus(1, 1, PM::yes); }, true},
      {"setSelectedSkin", [] { PM::setSelectedSkin(1, 1); }, true},
      {"setLevelCompleteStatus(n)", [] { PM::setLevelCompleteStatus(1, PM::completed); }, true},
      {"setGunStatus(i)", [] { PM::setGunStatus(4, PM::unLocked); }, true},
      {"SetSelectedWeaponType", [] { PM::SetSelectedWeaponType(3); }, false},
      {"SetSelectedWeaponId", [] { PM::SetSelectedWeaponId(2); }, false},
      {"SetSelectedWeaponIndex", [] { PM::SetSelectedWeaponIndex(5); }, false},
      {"SetWeaponSkinNumber", [] { PM::SetWeaponSkinNumber(1); }, false},
      {"SetUseWeaponMeshEffect", [] { PM::SetUseWeaponMeshEffect(1); }, false},
      {"SetSelectedUpgradeType", [] { PM::SetSelectedUpgradeType(UpgradeType::Butt_1); }, false},
      {"SetSelectedUpgradeTypeOfSelectedWeapon",
       [] { PM::SetSelectedUpgradeTypeOfSelectedWeapon(1, 1, UpgradeType::Butt_1, 1, {}, false); }, false},
      {"setlastOpenLevel", [] { PM::setlastOpenLevel(2); }, false},
      {"Constants::SetCash", [] { Constants::SetCash(5); }, false},
      {"Constants::SetCoins", [] { Constants::SetCoins(5); }, false},
      {"Constants::SetIsSound", [] { Constants::SetIsSound(true); }, false},
      {"Constants::SetplayerXP", [] { Constants::SetplayerXP(5); }, false},
      {"Constants::UnlockNextLevel", [] { Constants::UnlockNextLevel(8); }, false},
  };
  for (const Case& c : cases) {
    writes.clear();
    c.run();
    // Without this guard an operation that did nothing would pass the no-flush check. It also
    // shows that equipping with an empty statistic list still writes the item id.
    ASSERT_FALSE(writes.empty()) << c.op << " wrote nothing";
    if (c.flushes) {
      EXPECT_TRUE(EndsWithFlush()) << c.op;
    } else {
      EXPECT_EQ(Flushes(), 0) << c.op;
    }
  }
}

// For cash, gold and grenades "set" means "add", so passing a new total to one of them would count
// the old total twice. Slow motion is the exception here: 4 and then 2 leaves 2, not 6.
TEST_F(PrefsManagerTest, AddingSettersAddToTheStoredValue) {
  PM::setTotalCash(1000);
  PM::setTotalCash(-300);  // the older gun screen spends through the adding setter
  EXPECT_EQ(PM::getTotalCash(), 700);
  PM::setGrenadesAmount(2);  // starts from the absent 3
  EXPECT_EQ(PM::getGrenadesAmount(), 5);
  PM::setTotalGold(7);
  PM::setTotalGold(7);
  EXPECT_EQ(PM::getTotalGold(), 14);
  PM::setTotalSlowMo(4);
  PM::setTotalSlowMo(2);
  EXPECT_EQ(PM::getTotalSlowMo(), 2);

  // Planted through PlayerPrefs because the adding setter could not place an exact value. The sum
  // would pass INT_MAX by 4990 and must stop there instead of wrapping to a negative balance; the
  // lower end is checked the same way.
  PlayerPrefs::SetInt("PlayerTotalCash", INT_MAX - 10);
  PM::setTotalCash(5000);
  EXPECT_EQ(PM::getTotalCash(), INT_MAX);
  PlayerPrefs::SetInt("PlayerTotalCash", INT_MIN + 10);
  PM::setTotalCash(-5000);
  EXPECT_EQ(PM::getTotalCash(), INT_MIN);
}

// Values are changed behind the accessors' back, first in the same store and then by swapping the
// store. A cached read would keep returning the earlier 0 or "Unlocked".
TEST_F(PrefsManagerTest, ReadsAreNeverCached) {
  EXPECT_EQ(PM::getTotalCash(), 0);
  EXPECT_EQ(PM::getGunStatus(1, 2), "");
  PlayerPrefs::SetInt("PlayerTotalCash", 9);
  PlayerPrefs::SetString("SetGun_1_2", "Unlocked");
  EXPECT_EQ(PM::getTotalCash(), 9);
  EXPECT_EQ(PM::getGunStatus(1, 2), "Unlocked");

  PreferenceStore other;
  other.SetInt("PlayerTotalCash", 42);
  PlayerPrefs::SetStore(&other);
  EXPECT_EQ(PM::getTotalCash(), 42);
  EXPECT_EQ(PM::getGunStatus(1, 2), "");
  // `other` is a local, so the fixture's store has to be back in place before it goes out of
  // scope, or PlayerPrefs would point at a destroyed object. The checks above are EXPECTs, so this
  // line is reached even when one fails.
  PlayerPrefs::SetStore(store.get());
}

TEST_F(PrefsManagerTest, EditedSaveDataIsReadAsItStandsWithoutCrashing) {
  // Wrong types read as absent.
  PlayerPrefs::SetString("PlayerTotalCash", "lots");
  // No conversion takes place: a float 2.5 gives the fallback 100 and not 2.
  PlayerPrefs::SetFloat("Cash", 2.5f);
  PlayerPrefs::SetInt("SetGun_3_2", 1);
  PlayerPrefs::SetString("playerXP", "max");
  PlayerPrefs::SetString("upgradeId1_0_4_0_Gun", "big");
  EXPECT_EQ(PM::getTotalCash(), 0);
  EXPECT_EQ(Constants::GetCash(), 100);
  EXPECT_EQ(PM::getGunStatus(3, 2), "");
  EXPECT_EQ(Constants::GetplayerLevel(), 1);
  EXPECT_EQ(PM::GetStatsOfSelectedWeaponUpgrade(1, 0, UpgradeType::Scope_4, 0)[0].valueForGun, 0.0f);
  // The adding setter also treats the text as absent, starts from 0 and replaces it with an int,
  // so the key works again.
  PM::setTotalCash(100);
  EXPECT_EQ(PM::getTotalCash(), 100);

  // Negative amounts are not repaired on reading.
  PlayerPrefs::SetInt("PlayerTotalCash", -40);
  PlayerPrefs::SetInt("Coins", -40);
  EXPECT_EQ(PM::getTotalCash(), -40);
  EXPECT_EQ(Constants::GetCoins(), -40);
  // Reading passes the negative amount through, but storing does not: -40 + 10 = -30 is saved as
  // 0.
  Constants::SetCoins(Constants::GetCoins() + 10);
  EXPECT_EQ(Constants::GetCoins(), 0);

  // Unknown status words come back unchanged and own nothing.
  PlayerPrefs::SetString("SetGun_3_2", "Owned");
  // The comparison with "Unlocked" is case-sensitive, so this lower-case word grants nothing.
  PlayerPrefs::SetString("SetUpgrade_3_2_Laser_0_1", "unlocked");
  EXPECT_EQ(PM::getGunStatus(3, 2), "Owned");
  EXPECT_NE(PM::getUpgradeStatus(3, 2, UpgradeType::Laser_0, 1), PM::unLocked);

  // An upgrade type outside the enumeration still makes its own distinct key.
  PlayerPrefs::SetInt("SelectedUpgradeType", 42);
  const UpgradeType odd = PM::GetSelectedUpgradeType();
  EXPECT_EQ(static_cast<int>(odd), 42);
  PM::setUpgradeStatus(3, 2, odd, 1, PM::unLocked);
  // The name of an unlisted type is its number, so 42 lands in the key where a name such as
  // Laser_0 would be.
  EXPECT_EQ(PlayerPrefs::GetString("SetUpgrade_3_2_42_1"), "Unlocked");

  // Only the exact word "No" marks the seeding done.
  PlayerPrefs::SetString("FirstTimePlayer", "no");
  // Clears the -40 left from above, which would otherwise make the seeded total 4960.
  PlayerPrefs::SetInt("PlayerTotalCash", 0);
  EXPECT_TRUE(PM::SeedFirstRun());
  EXPECT_EQ(PM::getTotalCash(), 5000);
}

// The one-number overloads use a separate set of keys and know no starter gun: number 0 reads as
// an empty string here, while gun 0 of a type reads "Unlocked".
TEST_F(PrefsManagerTest, SingleNumberGunStatusHasItsOwnKey) {
  EXPECT_EQ(PM::getGunStatus(0), "");
  EXPECT_EQ(PM::getGunStatus(2), "");
  PM::setGunStatus(2, PM::unLocked);
  EXPECT_EQ(PM::getGunStatus(2), "Unlocked");
  EXPECT_EQ(PM::getGunStatus(3), "");
  // The catalogue's ownership of any (t, g) is unaffected.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(PM::getGunStatus(t, 2), "") << t;
  // The loop above tries 2 as the gun number; this tries it as the weapon type.
  EXPECT_EQ(PM::getGunStatus(2, 1), "");
}

}  // namespace
}  // namespace sniper::test
