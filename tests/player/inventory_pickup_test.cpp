// Guns lying in the world: the inventory takes those of its own list.
#include "platform/fps/WeaponPickup.h"
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

// Slot 0 of the shipped rigs is a gun; the fixture's slot 0 is empty hands.
TEST_F(InventoryTest, AGunOfTheRigsListIsTakenWithItsRoundsUpToTheMaximum) {
  PrefsManager::SetSelectedWeaponIndex(1);
  BuildRig(3);
  weapons[2]->haveWeapon = false;
  weapons[2]->ammo = 280;
  CreateRig();
  PastInputDelay();

  GameObject* lying = Make("Dropped Rifle");
  auto* pickup = lying->AddComponent<WeaponPickup>();
  pickup->weaponNumber = 2;
  pickup->ammo = 30;
  GameObject* stranger = Make("Someone Else");
  EXPECT_FALSE(inv->PickUp(*pickup, *stranger)) << "only this inventory's player";
  EXPECT_FALSE(weapons[2]->haveWeapon);

  ASSERT_TRUE(inv->PickUp(*pickup, *root));
  EXPECT_TRUE(weapons[2]->haveWeapon);
  EXPECT_EQ(weapons[2]->ammo, 300) << "the reserve stops at the gun's maximum";
  EXPECT_EQ(inv->totalWeapons, 1);
  Advance(PlayerWeapons::kSwitchDuration + 0.1);
  EXPECT_EQ(inv->currentWeapon, 2) << "a new gun is taken in hand";

  pickup->weaponNumber = 7;  // not in this rig
  EXPECT_FALSE(inv->PickUp(*pickup, *root));
  pickup->weaponNumber = 0;  // empty hands are nothing to pick up
  EXPECT_FALSE(inv->PickUp(*pickup, *root));
}

}  // namespace
}  // namespace sniper::test
