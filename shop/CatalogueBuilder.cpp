/*
 * Turns the weapon catalogue into the menu's gun models, gun records and upgrade buttons, filling
 * the view's category slots in place. Build walks categories, then guns, then the upgrade slots of
 * each gun, and BuildItem makes the single buttons at the bottom. Position carries meaning
 * throughout: the index of a category, gun, slot or item is how the view and the save data refer
 * to it later, so the catalogue's order must be kept. A failure is logged and makes the result
 * false, but the remaining guns are still built.
 */
#include "shop/CatalogueBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/SelectingWeapons.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponCatalogue.h"
#include "shop/WeaponType.h"
#include "shop/WeaponUpgrades.h"

namespace sniper {

namespace {

// An inactive UI object filling its parent.
GameObject* Panel(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name);
  go->SetActive(false);
  go->transform()->SetParent(parent, false);
  RectTransform* rt = go->AddComponent<RectTransform>();
  // Anchors in opposite corners with a zero size delta make the rectangle take its parent's size
  // and follow it when it changes.
  rt->anchorMin = Vec2(0, 0);
  rt->anchorMax = Vec2(1, 1);
  rt->sizeDelta = Vec2(0, 0);
  return go;
}

// A missing child, or one without a Text, is skipped silently, so an item prefab may leave out
// either label.
void SetLabel(GameObject* item, const char* child, const std::string& text) {
  if (Transform* t = item->transform()->Find(child))
    if (Text* label = t->gameObject()->GetComponent<Text>()) label->text = text;
}

// Adds one button to the panel of slot u, where k is the item's index among the slot's count
// items. The same k is stored in the component and passed to the workshop on a tap, so button and
// shown part always agree.
void BuildItem(const std::shared_ptr<Prefab>& prefab, Transform* panel, UpgradeType u, int k, int count,
               const WeaponCatalogue::Item& item) {
  GameObject* go = Instantiate(prefab, panel);
  if (!go) return;
  go->SetName(Str(UpgradeTypeName(u), " ", k));
  // Centres the row on the anchor: three items land at -170, 0 and 170, two at -85 and 85. The
  // height set in the prefab is kept.
  if (RectTransform* rt = go->GetComponent<RectTransform>())
    rt->anchoredPosition = Vec2((static_cast<float>(k) - (count - 1) * 0.5f) * CatalogueBuilder::kItemSpacing,
                                rt->anchoredPosition.y);
  SetLabel(go, "Label", item.name);
  SetLabel(go, "Price", item.price == 0 ? std::string("FREE") : Str(item.price, " $"));
  WeaponUpgrades* w = go->GetComponent<WeaponUpgrades>();
  if (!w) w = go->AddComponent<WeaponUpgrades>();
  w->weaponUpgradeNumber = k;
  w->Price = item.price;
  // The prefab may already carry this component with statistics of its own; those must not mix
  // with the catalogue's.
  w->stats.clear();
  for (const WeaponCatalogue::StatChange& s : item.stats) w->stats.push_back(Stats{s.stat, s.ui, s.gun});
  // Tapping an item shows its part on the model, with the slide-in.
  if (Button* button = go->GetComponent<Button>())
    button->onClick.AddListener([u, k] {
      // The workshop is looked up at the tap instead of being captured, because it may not exist
      // yet when the button is built. The slot and index are captured by value since they outlive
      // this call.
      UpgradesOfAllWeapons* shop = UpgradesOfAllWeapons::instance;
      if (!shop) return;
      switch (u) {
        case UpgradeType::Laser_0: shop->LaserOfWeapon(k); break;
        case UpgradeType::Butt_1: shop->ButtsOfWeapon(k); break;
        case UpgradeType::Silencer_2: shop->SilencerOfWeapon(k); break;
        case UpgradeType::Magazine_3: shop->ClipOfWeapon(k); break;
        case UpgradeType::Scope_4: shop->ScopeOfWeapon(k); break;
        case UpgradeType::Paint_5: shop->PaintOfWeapon(k); break;
      }
    });
}

}  // namespace

// Fills as many slots as both sides have. With three slots and four categories the last category
// is dropped and the result is false; surplus slots are left untouched and do not count as a
// failure.
bool CatalogueBuilder::Build(SelectingWeapons& view, const WeaponCatalogue& catalogue) {
  bool ok = true;
  if (view._AllWeapons.size() < catalogue.categories.size()) {
    Log::Error(Str("SelectingWeapons: the scene has ", view._AllWeapons.size(), " category slots for ",
                   catalogue.categories.size(), " catalogue categories; the rest are left out"));
    ok = false;
  }
  if (!view.upgradeItemPrefab) {
    Log::Error("SelectingWeapons: no upgradeItemPrefab; the guns get no upgrade panels");
    ok = false;
  }
  const size_t n = std::min(view._AllWeapons.size(), catalogue.categories.size());
  for (size_t i = 0; i < n; ++i) {
    const WeaponCatalogue::Category& cat = catalogue.categories[i];
    SelectingWeapons::Weapons& slot = view._AllWeapons[i];
    slot.weaponType = cat.weaponType;
    // Records already in the slot are replaced, not added to.
    slot.weapon.clear();
    Transform* guns = slot.WeaponContainer ? slot.WeaponContainer->transform() : nullptr;
    // A slot without an UpgradeContainer still gets its guns, only without upgrade panels.
    Transform* panels = slot.UpgradeContainer ? slot.UpgradeContainer->transform() : nullptr;
    // Without this container the models have no parent, so the slot keeps its type but ends up
    // with no guns.
    if (!guns) {
      Log::Error(Str("SelectingWeapons: category ", i, " has no WeaponContainer"));
      ok = false;
      continue;
    }
    for (size_t g = 0; g < cat.guns.size(); ++g) {
      const WeaponCatalogue::Gun& gun = cat.guns[g];
      SelectingWeapons::Weapon record;
      record.weaponName = gun.weaponName;
      record.gunPrice = gun.price;
      record.stateFillValue.assign(gun.stats.begin(), gun.stats.end());
      for (const WeaponCatalogue::CameraPose& pose : gun.camera) {
        record.cameraPositionPerUpgrade.push_back(pose.position);
        record.camreraRotationPerUpgrade.push_back(pose.rotation);
      }
      std::string error;
      std::shared_ptr<Prefab> prefab = Assets::Load<Prefab>(WeaponCatalogue::MenuPrefab(gun), &error);
      GameObject* model = prefab ? Instantiate(prefab, guns) : nullptr;
      if (!model) {
        Log::Error(Str("SelectingWeapons: gun '", gun.id, "' has no model: ", error,
                       " (tools/make_gun_models.py builds it)"));
        ok = false;
      } else {
        model->SetName(gun.id);
        model->SetActive(false);
        WeaponType* wt = model->GetComponent<WeaponType>();
        if (!wt) wt = model->AddComponent<WeaponType>();
        wt->PriceOfWeapon = gun.price;
        wt->weaponIndexInGamePlay = gun.weaponIndexInGamePlay;
        record.weaponObject = model;
      }
      if (panels && view.upgradeItemPrefab) {
        GameObject* upgrades = Panel(gun.id + " upgrades", panels);
        for (int u = 0; u < kUpgradeTypeCount; ++u) {
          // A panel is made even for a slot without items, so that a panel's position among its
          // siblings equals its UpgradeType number.
          GameObject* panel = Panel(UpgradeTypeName(static_cast<UpgradeType>(u)), upgrades->transform());
          const auto& items = gun.upgrades[u];
          for (size_t k = 0; k < items.size(); ++k)
            BuildItem(view.upgradeItemPrefab, panel->transform(), static_cast<UpgradeType>(u), static_cast<int>(k),
                      static_cast<int>(items.size()), items[k]);
        }
        record.upgrades = upgrades;
      }
      // Stored even when the model is missing: leaving the record out would shift the later guns
      // down by one, and their saved ownership would be read for the wrong gun.
      slot.weapon.push_back(std::move(record));
    }
  }
  return ok;
}

}  // namespace sniper
