// Dropping weapons: by input, on death, the throw, and what is drawn next.
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

// Drops weapons by button, by a direct DropWeapon call and by killing the player, then checks
// which weapon is drawn next and how the thrown body moves. The tests store a selected index,
// build the inactive rig with one shared pickup template, and let CreateRig start it. Thrown()
// then finds the results by scanning the scene for rigid bodies other than that template. Tests
// that press a button must first pass the input delay, or the press is ignored.
constexpr int kPlayerLayer = 8;
constexpr int kPickupLayer = 9;

class InventoryDropTest : public InventoryTest {
 protected:
  // Weapons 0 (unarmed), 1 (backup), 2 and 3; weapon `current` is drawn.
  void BuildWithPickups(int current, int weaponCount = 3) {
    PrefsManager::SetSelectedWeaponIndex(current);
    BuildRig(weaponCount);
    root->SetLayer(kPlayerLayer);
    // A weapon is thrown from a quarter metre off the eye, so without this the pickup could hit
    // the player and lose the velocity that the throw test measures.
    Physics::IgnoreLayerCollision(kPlayerLayer, kPickupLayer);
    pickup = Make("Pickup");
    pickup->SetLayer(kPickupLayer);
    pickup->AddComponent<SphereCollider>()->radius = 0.1f;
    pickup->AddComponent<Rigidbody>()->mass = 2;
    pickup->SetActive(false);
    // The armed weapons share one template, so Thrown() tells how many drops happened but not
    // which weapon went; the tests read haveWeapon for that.
    for (WeaponBehavior* w : weapons)
      if (!w->unarmed) w->weaponDropObj = pickup;
  }
  std::vector<Rigidbody*> Thrown() const {
    std::vector<Rigidbody*> out;
    for (Rigidbody* b : GameObject::FindObjectsOfType<Rigidbody>())
      if (b->gameObject() != pickup) out.push_back(b);
    return out;
  }
  GameObject* pickup = nullptr;
};

TEST_F(InventoryDropTest, BackupWeaponIsNeverDroppedByInput) {
  BuildWithPickups(1);
  CreateRig();
  // Without this wait the press would be ignored anyway and the test would pass without reaching
  // the rule for the backup weapon.
  PastInputDelay();
  PressAndSettle("Drop Weapon");
  EXPECT_TRUE(weapons[1]->haveWeapon);
  EXPECT_EQ(inv->currentWeapon, 1);
  EXPECT_TRUE(Thrown().empty());
}

struct LastWeaponCase {
  float hitPoints;
  bool backupOwned;
  int expected;
};

class InventoryLastDropTest : public InventoryDropTest, public ::testing::WithParamInterface<LastWeaponCase> {};

// Dropping the only counted weapon falls back to the backup weapon, if the
// player owns it and has more than 1 hit point, else to slot 0.
TEST_P(InventoryLastDropTest, DroppingTheLastCountedWeapon) {
  const LastWeaponCase& c = GetParam();
  BuildWithPickups(2);
  weapons[1]->haveWeapon = c.backupOwned;
  CreateRig();
  PastInputDelay();
  player->hitPoints = c.hitPoints;
  PressAndSettle("Drop Weapon");
  EXPECT_FALSE(weapons[2]->haveWeapon);
  EXPECT_EQ(inv->totalWeapons, 0);
  EXPECT_EQ(inv->currentWeapon, c.expected);
  EXPECT_FALSE(inv->dropWeapon);
  EXPECT_EQ(Thrown().size(), 1u);
}

// With 100 hit points and the backup owned, slot 1 is drawn. Exactly 1 hit point is not enough, so
// the second case ends at slot 0, as does the third, where the backup is not owned.
INSTANTIATE_TEST_SUITE_P(Fallback, InventoryLastDropTest,
                         ::testing::Values(LastWeaponCase{100, true, 1}, LastWeaponCase{1, true, 0},
                                           LastWeaponCase{100, false, 0}));

struct NextAfterDropCase {
  int current;
  int expected;
};

class InventoryNextDropTest : public InventoryDropTest, public ::testing::WithParamInterface<NextAfterDropCase> {};

// With another counted weapon owned, the per-frame next-weapon rule takes
// over; the backup weapon is no candidate then.
TEST_P(InventoryNextDropTest, NextCountedWeaponIsDrawn) {
  const NextAfterDropCase& c = GetParam();
  // Four entries make weapons 2 and 3 the counted ones, so dropping either leaves the other to be
  // drawn.
  BuildWithPickups(c.current, 4);
  CreateRig();
  PastInputDelay();
  PressAndSettle("Drop Weapon");
  EXPECT_FALSE(weapons[c.current]->haveWeapon);
  EXPECT_EQ(inv->currentWeapon, c.expected);
  EXPECT_FALSE(inv->dropWeapon);
}

INSTANTIATE_TEST_SUITE_P(Rule, InventoryNextDropTest,
                         ::testing::Values(NextAfterDropCase{2, 3}, NextAfterDropCase{3, 2}));

struct ThrowCase {
  float inputY;
  bool dead;
  float force;
};

class InventoryThrowTest : public InventoryDropTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(InventoryThrowTest, ThrowStrengthFollowsForwardInput) {
  const ThrowCase& c = GetParam();
  BuildWithPickups(2);
  CreateRig();
  // Setting the flag by hand gives the throw of a dead player without the death itself, which
  // would drop a weapon of its own.
  inv->deadDropped = c.dead;
  walker->inputY = c.inputY;
  inv->DropWeapon(2);
  std::vector<Rigidbody*> thrown = Thrown();
  ASSERT_EQ(thrown.size(), 1u);
  const Vec3 eye = camObj->transform()->position();
  const Vec3 start = thrown[0]->transform()->position();
  EXPECT_NEAR(start.z, eye.z + 0.25f, 1e-3) << "ahead of the eye along the player's forward";
  EXPECT_NEAR(start.y, eye.y - 0.25f, 1e-3);
  Frames(3);
  // Only z is compared, because gravity changes y meanwhile. A force of 8 on 2 kg gives 4 m/s.
  EXPECT_NEAR(thrown[0]->velocity.z, c.force / 2, 0.05) << "impulse F on a 2 kg body";
  EXPECT_GT(glm::length(thrown[0]->angularVelocity), 0.1f) << "it spins";
}

// Forward input throws with 8, none with 4 and backward with 2; being dead halves the first two to
// 4 and 2.
INSTANTIATE_TEST_SUITE_P(Force, InventoryThrowTest,
                         ::testing::Values(ThrowCase{1, false, 8}, ThrowCase{0, false, 4}, ThrowCase{-1, false, 2},
                                           ThrowCase{1, true, 4}, ThrowCase{0, true, 2}));

TEST_F(InventoryDropTest, DeathDropsTheWeaponOnceAndHolsters) {
  BuildWithPickups(1);  // even the backup weapon goes on death
  CreateRig();
  PastInputDelay();
  player->ApplyDamage(player->hitPoints + 10);
  Advance(PlayerWeapons::kSwitchDuration);
  EXPECT_TRUE(inv->deadDropped);
  EXPECT_FALSE(weapons[1]->haveWeapon);
  EXPECT_EQ(inv->currentWeapon, 0);
  Advance(1);
  EXPECT_EQ(Thrown().size(), 1u) << "dropped once";
}

}  // namespace
}  // namespace sniper::test
