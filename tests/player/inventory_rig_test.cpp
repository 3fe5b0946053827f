// The shipped sniper and assault rigs: a stored loadout equips and upgrades
// the right gun in each, the same stored index naming different guns.
#include "combat/WeaponBehavior.h"
#include "platform/core/Assets.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "tests/player/inventory_fixture.h"

namespace sniper::test {
namespace {

struct RigCase {
  const char* rig;
  const char* mode;
  int index;   // stored in-game index
  int type;    // stored gun identity (t, g)
  int gun;
  const char* weapon;  // the object that must be drawn
  int damage;          // template damage + 5 from the scope
  float range;
  int bulletsPerClip;  // template magazine + 2 from the extended magazine
  float zoomFOV;       // of the fitted scope
  const char* scope;   // the scope part that must show
};

class InventoryRigTest : public InventoryTest, public ::testing::WithParamInterface<RigCase> {};

TEST_P(InventoryRigTest, StoredLoadoutEquipsAndUpgradesTheGun) {
  const RigCase& c = GetParam();
  PrefsManager::setModeType(c.mode);
  PrefsManager::setCurrentLevel(3);
  PrefsManager::SetSelectedWeaponIndex(c.index);
  PrefsManager::SetSelectedWeaponType(c.type);
  PrefsManager::SetSelectedWeaponId(c.gun);
  auto store = [&](UpgradeType u, int item, std::vector<Stats> stats) {
    PrefsManager::SetSelectedUpgradeTypeOfSelectedWeapon(c.type, c.gun, u, item, stats, false);
  };
  store(UpgradeType::Scope_4, 1, {Stats{Stat::Damage, 0.1f, 5}});
  store(UpgradeType::Silencer_2, 1, {});
  store(UpgradeType::Magazine_3, 1, {Stats{Stat::FireRate, 0.1f, 2}});
  PrefsManager::SetWeaponSkinNumber(1);
  PrefsManager::SetUseWeaponMeshEffect(1);

  std::string error;
  auto prefab = Assets::Load<Prefab>(std::string("prefabs/rigs/") + c.rig, &error);
  ASSERT_TRUE(prefab) << error;
  GameObject* rig = Instantiate(prefab);
  ASSERT_TRUE(rig);
  Frames(2);

  auto* inventory = rig->GetComponentInChildren<PlayerWeapons>();
  ASSERT_TRUE(inventory);
  Transform* gunT = inventory->transform()->Find(c.weapon);
  ASSERT_TRUE(gunT) << c.weapon;
  auto* gun = gunT->gameObject()->GetComponent<WeaponBehavior>();
  EXPECT_EQ(inventory->currentWeapon, c.index);
  EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.Get(), gun);
  EXPECT_TRUE(gunT->gameObject()->activeInHierarchy());
  EXPECT_EQ(gun->damage, c.damage);
  EXPECT_FLOAT_EQ(gun->range, c.range);
  EXPECT_EQ(gun->bulletsPerClip, c.bulletsPerClip);
  EXPECT_EQ(gun->bulletsLeft, c.bulletsPerClip);
  EXPECT_FLOAT_EQ(gun->zoomFOV, c.zoomFOV);
  EXPECT_TRUE(gun->imageZoom);
  EXPECT_TRUE(gun->silentShots);
  EXPECT_TRUE(gunT->Find(c.scope)->gameObject()->activeSelf());
  EXPECT_TRUE(gunT->Find("Body Glow")->gameObject()->activeSelf());
  EXPECT_EQ(log->Count("firstweapon index = " + std::to_string(c.index)), 1);
  // Nothing else of the rig is drawn, and no set-up step found a reference missing.
  int drawn = 0;
  for (const Ref<GameObject>& w : inventory->weaponOrder) drawn += w && w->activeSelf();  // a rig may leave places empty
  EXPECT_EQ(drawn, 1);
  for (const LogLine& l : log->lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(
    Rigs, InventoryRigTest,
    ::testing::Values(RigCase{"SniperRig.json", "SniperMode", 0, 3, 0, "SniperRifle", 105, 600, 7, 6, "Scope Long"},
                      RigCase{"SniperRig.json", "SniperMode", 2, 3, 1, "HeavySniper", 165, 800, 6, 6, "Scope Long"},
                      RigCase{"AssaultRig.json", "AssultMode", 0, 1, 0, "AssaultRifle", 30, 200, 32, 40, "Red Dot"},
                      RigCase{"AssaultRig.json", "AssultMode", 2, 1, 1, "BattleRifle", 39, 260, 22, 40, "Red Dot"}));

}  // namespace
}  // namespace sniper::test
