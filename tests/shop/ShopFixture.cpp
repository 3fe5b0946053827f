/*
 * Brings up the shop's test scene on a preference store of its own and looks up its objects for
 * the tests. SetUp installs the store and clears the static pointers; OpenView then writes the
 * mode, loads the scene and runs a frame, and the lookups that go through view() or the gun on
 * show work only after that. TearDown takes the engine down before the store it may still use.
 */
#include "tests/shop/ShopFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "save/SaveKeys.h"
#include "shop/SelectingWeapons.h"
#include "shop/ShopPopup.h"
#include "shop/UpgradeTypeEnum.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponType.h"
#include "shop/WeaponUpgrades.h"

namespace sniper::test {

void ShopFixture::SetUp() {
  EngineFixture::SetUp();
  store = std::make_unique<PreferenceStore>();
  PlayerPrefs::SetStore(store.get());
  // These pointers are static and outlast a test. Cleared here, a non-null instance after OpenView
  // can only come from the scene just loaded.
  SelectingWeapons::instence = nullptr;
  UpgradesOfAllWeapons::instance = nullptr;
  WeaponType::Instence = nullptr;
  WeaponUpgrades::instance = nullptr;
  UpgradeTypeEnum::instance = nullptr;
  ShopPopup::ClearHandler();
}

void ShopFixture::TearDown() {
  ShopPopup::ClearHandler();
  // The order matters: the engine goes while the store is still installed, then PlayerPrefs lets
  // go of it, and only then is it freed, so PlayerPrefs is never left with a dangling pointer.
  EngineFixture::TearDown();
  PlayerPrefs::SetStore(nullptr);
  store.reset();
}

void ShopFixture::OpenView(const std::string& mode, const std::string& sceneName) {
  // Stored before the scene loads, so that its objects already find the mode when they start.
  SaveKeys::modeType().Set(mode);
  std::string error;
  // A failed ASSERT leaves only this function; the calling test carries on unless it checks for a
  // fatal failure itself.
  ASSERT_TRUE(SceneManager::Instance().LoadSceneFile(engine->assetsDir() + "/scenes/ShopTest.json", sceneName, &error))
      << error;
  Frames(1);
  ASSERT_TRUE(SelectingWeapons::instence);
}

SelectingWeapons& ShopFixture::view() const { return *SelectingWeapons::instence.Get(); }
UpgradesOfAllWeapons& ShopFixture::workshop() const { return *UpgradesOfAllWeapons::instance.Get(); }

// A plain path is searched under the view. One with a leading slash names a scene root first:
// "/Main/Panel/Buy" has its second slash at 5, so the root is "Main" and the rest "Panel/Buy".
// Null means nothing was found.
GameObject* ShopFixture::Ui(const std::string& path) const {
  if (!path.empty() && path[0] == '/') {  // from the scene's roots, inactive objects too
    const size_t slash = path.find('/', 1);
    const std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (GameObject* r : engine->roots()) {
      if (r->name() != root) continue;
      if (slash == std::string::npos) return r;
      // A miss here does not end the search, as another root of the same name may hold the path.
      if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }
  Transform* t = view().transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// An object under a hidden parent counts as not shown. A missing one also records a test failure,
// so a mistyped path cannot pass as hidden.
bool ShopFixture::Shown(const std::string& path) const {
  GameObject* go = Ui(path);
  EXPECT_NE(go, nullptr) << path;
  return go && go->activeInHierarchy();
}

WeaponType* ShopFixture::Gun(int t, int g) const {
  GameObject* go = view()._AllWeapons.at(t).weapon.at(g).weaponObject;
  return go ? go->GetComponent<WeaponType>() : nullptr;
}

// Returns null without pressing anything when the tab or its component is absent, so callers can
// check the result.
UpgradeTypeEnum* ShopFixture::PressTab(int u) {
  GameObject* tab = Ui("UI/Workshop/Tab " + std::to_string(u));
  UpgradeTypeEnum* e = tab ? tab->GetComponent<UpgradeTypeEnum>() : nullptr;
  if (e) e->Press();
  return e;
}

// Depends on the gun on show, whose type and id select the record; child u of its upgrades object
// is the panel and child k of that the item. Null covers only a missing panel, item or component:
// the gun and its record must exist.
WeaponUpgrades* ShopFixture::Item(int u, int k) const {
  WeaponType* gun = WeaponType::Instence;
  const SelectingWeapons::Weapon* record = view().GunRecord(gun->_weaponType, gun->WeaponId);
  Transform* panel = record->upgrades->transform()->GetChild(u);
  Transform* item = panel ? panel->GetChild(k) : nullptr;
  return item ? item->gameObject()->GetComponent<WeaponUpgrades>() : nullptr;
}

}  // namespace sniper::test
