#pragma once
// Fills the menu weapon view from the catalogue: for every category of the
// view (its containers and tab come from the scene), one gun model per
// catalogue gun (the gun's menu prefab, carrying WeaponType and GunRotate)
// with its name, prices, base statistics and camera poses, and its six
// upgrade panels with one item button per catalogue item (a copy of the
// view's item prefab carrying WeaponUpgrades).
//
// Everything is built inactive; the view shows what it needs.
namespace sniper {

class SelectingWeapons;
class WeaponCatalogue;

class CatalogueBuilder {
 public:
  CatalogueBuilder() = delete;

  // False (logged) when the scene and the catalogue do not fit together
  // (fewer category slots than categories, a missing prefab); what could be
  // built stays.
  static bool Build(SelectingWeapons& view, const WeaponCatalogue& catalogue);

  static constexpr float kItemSpacing = 170.0f;  // canvas units between item buttons
};

}  // namespace sniper
