#pragma once
// The shop's test scene (the weapon view and workshop built from the shipped
// catalogue) loaded under the menu's name "Main", on a fresh in-memory store.
#include <memory>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
class GameObject;
class SelectingWeapons;
class UpgradesOfAllWeapons;
class WeaponType;
class WeaponUpgrades;
class UpgradeTypeEnum;
}  // namespace sniper

namespace sniper::test {

class ShopFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the view with the given stored mode ("AssultMode", "SniperMode")
  // and runs its first frame.
  void OpenView(const std::string& mode = "AssultMode", const std::string& sceneName = "Main");
  SelectingWeapons& view() const;
  UpgradesOfAllWeapons& workshop() const;
  // The view's button, panel or label object by its path under the shop.
  GameObject* Ui(const std::string& path) const;
  bool Shown(const std::string& path) const;
  WeaponType* Gun(int t, int g) const;
  // The workshop tab of type u, pressed; and item k of it on the gun on show.
  UpgradeTypeEnum* PressTab(int u);
  WeaponUpgrades* Item(int u, int k) const;

  std::unique_ptr<PreferenceStore> store;
};

}  // namespace sniper::test
