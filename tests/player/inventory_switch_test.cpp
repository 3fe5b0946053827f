// Equipping the stored gun, the timed switch and the input that starts one.
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

// Presses simulated buttons and checks which weapon is current, which objects are shown, and when
// a switch starts and ends. The selection tests store a starting index and adjust ownership or
// cycleSelect before CreateRig, then pass the input delay. A press starts a timed switch: the old
// weapon stays current while it goes down, the swap follows, and more input is refused until the
// switch time is over. PressAndSettle serves where the outcome alone matters, Press with explicit
// waits where the timing is under test.
TEST_F(InventoryTest, EquipsStoredGunAndItsBulletAtCreation) {
  PrefsManager::SetSelectedWeaponIndex(2);
  BuildRig(4);
  std::vector<GameObject*> bullets;
  for (int i = 0; i < 4; ++i) {
    bullets.push_back(Child(holder, "Bullet" + std::to_string(i)));
    inv->Bullet.emplace_back(bullets.back());
  }
  weapons[2]->haveWeapon = false;  // the stored gun is owned because it was chosen in the shop
  CreateRig();

  EXPECT_TRUE(log->Contains("firstweapon index = 2"));
  EXPECT_EQ(inv->currentWeapon, 2);
  EXPECT_TRUE(weapons[2]->haveWeapon);
  EXPECT_EQ(inv->CurrentWeaponBehaviorComponent.Get(), weapons[2]);
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(ShownCount(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bullets[i]->activeSelf(), i == 2) << "bullet " << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(weapons[i]->weaponNumber, i);
  // Backup weapon 1 does not count; weapons 2 and 3 do.
  EXPECT_FALSE(weapons[1]->droppable);
  EXPECT_EQ(inv->totalWeapons, 2);
  EXPECT_EQ(PlayerWeapons::instance.Get(), inv);
}

TEST_F(InventoryTest, StoredIndexOutsideTheListStartsEmptyHanded) {
  // Three entries give the valid indices 0 to 2, so 9 falls back to slot 0 with a log line.
  PrefsManager::SetSelectedWeaponIndex(9);
  BuildRig(3);
  CreateRig();
  EXPECT_TRUE(log->ContainsSubstring("stored SelectedWeaponIndex 9 names no weapon"));
  EXPECT_EQ(inv->currentWeapon, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(ShownCount(), 1);
}

TEST_F(InventoryTest, InputIsIgnoredInTheFirstTwoSecondsAndWhilePaused) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(3);
  CreateRig();
  ASSERT_EQ(inv->currentWeapon, 1);

  PressAndSettle("Select Next Weapon");  // still inside the first 2 s
  // Guards the check below: if the settling time had run past the delay, the unchanged weapon
  // would no longer show that early input is ignored.
  ASSERT_LT(Time::timeSinceLevelLoad(), PlayerWeapons::kInputDelay);
  EXPECT_EQ(inv->currentWeapon, 1);

  PastInputDelay();
  Time::SetTimeScale(0);
  // The press must be discarded and not kept for later, so the test restores the time scale and
  // waits a second before it looks.
  Press("Select Next Weapon");
  Time::SetTimeScale(1);
  Advance(1);
  EXPECT_EQ(inv->currentWeapon, 1);

  PressAndSettle("Select Next Weapon");
  EXPECT_EQ(inv->currentWeapon, 2);
}

TEST_F(InventoryTest, SwitchSwapsAfterTheDropAndBlocksInputUntilItEnds) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(4);
  CreateRig();
  PastInputDelay();

  Press("Select Next Weapon");
  // Kept for two uses: an unchanged value shows that the second press did not restart the switch,
  // and the end of the switch is worked out from it.
  const float started = inv->switchTime;
  EXPECT_TRUE(inv->switching);
  EXPECT_EQ(inv->currentWeapon, 1) << "the old weapon goes down first";
  EXPECT_TRUE(Shown(1));
  // This lands between the swap and the end of the switch, so the new weapon is out while input is
  // still blocked.
  Advance(0.25);
  EXPECT_EQ(inv->currentWeapon, 2);
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(ShownCount(), 1);
  EXPECT_EQ(sights->gun.Get(), weapons[2]->transform());
  EXPECT_EQ(camControl->gun.Get(), weapons[2]->transform());

  // A press while the switch still runs starts nothing.
  Press("Select Next Weapon");
  Advance(0.3);
  EXPECT_EQ(inv->currentWeapon, 2);
  EXPECT_FLOAT_EQ(inv->switchTime, started);

  // Advance takes a duration, so the target time, just after the end of the switch, has the
  // present time taken off.
  Advance(started + PlayerWeapons::kSwitchDuration + 0.02 - Time::time());
  EXPECT_FALSE(inv->switching);
  PressAndSettle("Select Next Weapon");
  EXPECT_EQ(inv->currentWeapon, 3);
}

TEST_F(InventoryTest, SprintSwitchingBlocksDirectSelection) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(3);
  CreateRig();
  PastInputDelay();
  // Writing the present time makes it look as if a sprint switch had just begun; the next frame
  // derives sprintSwitching from it.
  inv->sprintSwitchTime = Time::time();
  Frames(1);
  EXPECT_TRUE(inv->sprintSwitching);
  Press("Select Weapon 2");
  // Half a second lets the sprint switch run out. The refused press is not carried over, and the
  // same button works afterwards.
  Advance(0.5);
  EXPECT_EQ(inv->currentWeapon, 1);
  PressAndSettle("Select Weapon 2");
  EXPECT_EQ(inv->currentWeapon, 2);
}

struct DirectCase {
  const char* button;
  int expected;
  const char* why;
};

class InventoryDirectTest : public InventoryTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(InventoryDirectTest, DirectSelection) {
  const DirectCase& c = GetParam();
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(3);
  weapons[2]->haveWeapon = false;
  CreateRig();
  PastInputDelay();
  PressAndSettle(c.button);
  EXPECT_EQ(inv->currentWeapon, c.expected) << c.why;
  EXPECT_EQ(ShownCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, InventoryDirectTest,
                         ::testing::Values(DirectCase{"Select Weapon 3", 1, "three entries: there is no index 3"},
                                           DirectCase{"Select Weapon 2", 1, "weapon 2 is not owned"},
                                           DirectCase{"Holster Weapon", 0, "holstering selects slot 0"}));

TEST_F(InventoryTest, WeaponThatCannotBeCycledToIsNeverSelected) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(4);
  // The weapon is still owned, so only cycleSelect can be what refuses it, both for its own button
  // and when cycling from 1 to 3.
  weapons[2]->cycleSelect = false;
  CreateRig();
  PastInputDelay();
  PressAndSettle("Select Weapon 2");
  EXPECT_EQ(inv->currentWeapon, 1);
  PressAndSettle("Select Next Weapon");
  EXPECT_EQ(inv->currentWeapon, 3) << "cycling skips it";
}

struct CycleCase {
  int start;
  const char* button;
  std::vector<int> unowned;
  int expected;
};

class InventoryCycleTest : public InventoryTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(InventoryCycleTest, CyclesOverOwnedWeaponsAndWraps) {
  const CycleCase& c = GetParam();
  PrefsManager::SetSelectedWeaponIndex(c.start);
  BuildRig(5);
  for (int i : c.unowned) weapons[i]->haveWeapon = false;
  CreateRig();
  PastInputDelay();
  PressAndSettle(c.button);
  EXPECT_EQ(inv->currentWeapon, c.expected);
}

// Weapon 1 takes part in cycling here although it is left out of totalWeapons.
INSTANTIATE_TEST_SUITE_P(
    Scans, InventoryCycleTest,
    ::testing::Values(CycleCase{4, "Select Next Weapon", {}, 1},            // wraps; slot 0 was given up
                      CycleCase{2, "Select Next Weapon", {3}, 4},           // skips the unowned
                      CycleCase{1, "Select Previous Weapon", {}, 4},        // wraps to the end
                      CycleCase{4, "Select Previous Weapon", {3, 2}, 1}));  // scans down past the unowned

TEST_F(InventoryTest, LateTickKeepsTheHolderAtTheCamera) {
  BuildRig(2);
  CreateRig();
  // Once detached, the holder no longer moves with its parent, so the positions can match only if
  // the inventory moves it.
  holder->transform()->SetParent(nullptr);
  camObj->transform()->SetPosition({3, 4, 5});
  Frames(1);
  const Vec3 p = holder->transform()->position();
  EXPECT_NEAR(p.x, camObj->transform()->position().x, 1e-4);
  EXPECT_NEAR(p.y, camObj->transform()->position().y, 1e-4);
  EXPECT_NEAR(p.z, camObj->transform()->position().z, 1e-4);
}

}  // namespace
}  // namespace sniper::test
