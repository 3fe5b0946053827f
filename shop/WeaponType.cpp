/*
 * Runs one gun's side of the shop: equipping it, buying it and showing the matching buttons. The
 * gun enabled last publishes itself through Instence, and the handlers switch the panels and
 * buttons of the shared SelectingWeapons view. A purchase takes two steps: onClickBuyWeapon opens
 * the confirmation or the not-enough-cash panel, and onClickYesConfirm lets ShopLedger do the
 * buying, then updates the buttons from its result. Saved state is read through PrefsManager each
 * time instead of being cached here.
 */
#include "shop/WeaponType.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "shop/SelectingWeapons.h"
#include "shop/ShopLedger.h"

namespace sniper {

namespace {

// Object references may be unset, so the handlers can switch any button without testing it first.
void SetActive(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}

// Stores each part's local position under the same index. The list grows to fit but does not
// shrink, and an empty part slot keeps the value already there, so indices stay aligned.
void RecordPositions(const std::vector<Ref<GameObject>>& parts, std::vector<Vec3>& positions) {
  if (positions.size() < parts.size()) positions.resize(parts.size(), Vec3(0, 0, 0));
  for (size_t i = 0; i < parts.size(); ++i)
    if (GameObject* p = parts[i]) positions[i] = p->transform()->localPosition();
}

// Can be null when no view exists; callers test it before use.
SelectingWeapons* View() { return SelectingWeapons::instence; }

}  // namespace

void WeaponType::Awake() {
  RecordPositions(LaserLights, LaserLightsPos);
  RecordPositions(Butt, ButtPos);
  RecordPositions(Silencer, SilencerPos);
  RecordPositions(Magzines, MagzinesPos);
  RecordPositions(Scope, ScopePos);
}

void WeaponType::OnEnable() { Instence = this; }

void WeaponType::Start() {
  if (PriceOfWeapon == 0) SetActive(WeaponBuyBtn, false);
}

// Both values must match: the same WeaponId under another _weaponType is a different gun.
bool WeaponType::IsEquipped() const {
  return PrefsManager::GetSelectedWeaponId() == WeaponId && PrefsManager::GetSelectedWeaponType() == _weaponType;
}

bool WeaponType::IsOwned() const { return PrefsManager::getGunStatus(_weaponType, WeaponId) == PrefsManager::unLocked; }

void WeaponType::Equip() {
  // The paint this gun wears goes with it, so the mission paints the gun it
  // hands out, not whichever gun the view showed last.
  int skin = PrefsManager::GetSelectedUpgradeTypeOfSelectedWeapon(_weaponType, WeaponId, UpgradeType::Paint_5);
  // A saved paint that this gun does not have falls back to 0: with 5 paints, a saved 7 becomes 0.
  if (skin < 0 || skin >= static_cast<int>(weaponPaint.size())) skin = 0;
  // The size is tested again because a gun without paints still has skin 0, and indexing the empty
  // list would be invalid.
  const bool glow = skin < static_cast<int>(weaponPaint.size()) && weaponPaint[skin].weaponBodyEffect;
  ShopLedger::EquipGun(_weaponType, WeaponId, weaponIndexInGamePlay, skin, glow);
  // Must follow EquipGun, since it asks IsEquipped again to choose the buttons.
  equipedWeapon();
}

void WeaponType::equipedWeapon() {
  Log::Info("EquipedWeapon!");
  SelectingWeapons* view = View();
  if (!view) return;
  const bool equipped = IsEquipped();
  SetActive(view->_equip, !equipped);
  SetActive(view->_Equiped, equipped);
  SetActive(view->_ContrinueBtn, equipped);
}

void WeaponType::onClickBuyWeapon() {
  SelectingWeapons* view = View();
  if (!view) return;
  // Cash equal to the price is enough: 500 for a gun at 500 opens the confirmation. Nothing is
  // charged here.
  if (PrefsManager::getTotalCash() < PriceOfWeapon) {
    SetActive(view->NotEnoughCashPanel, true);
    return;
  }
  SetActive(view->WeaponPanelToConfirmBuy, true);
}

void WeaponType::onClickYesConfirm() {
  SelectingWeapons* view = View();
  if (view) SetActive(view->WeaponPanelToConfirmBuy, false);
  // The ledger checks again: a second tap, or a panel left open while the
  // cash changed, charges nothing.
  const ShopLedger::Result result = ShopLedger::BuyGun(_weaponType, WeaponId, PriceOfWeapon);
  if (result == ShopLedger::Result::NotEnoughCash) {
    if (view) SetActive(view->NotEnoughCashPanel, true);
    return;
  }
  // Any result other than Bought leaves the buttons and the shown cash as they were.
  if (result != ShopLedger::Result::Bought) return;
  if (view) view->RefreshCash();
  SetActive(WeaponBuyBtn, false);
  if (view) {
    SetActive(view->_purchaseBtn, false);
    SetActive(view->PurchaseWithAdsButton, false);
    // Buying does not equip: the player is offered the equip button next.
    SetActive(view->_equip, true);
    SetActive(view->_upGradeBtn, true);
  }
}

void WeaponType::onClickNoConfirm() {
  if (SelectingWeapons* view = View()) SetActive(view->WeaponPanelToConfirmBuy, false);
}

// Makes the same button changes as a cash purchase, but goes through UnlockGun, so no price is
// compared and the cash display is not refreshed.
void WeaponType::BuyThisGunWithAds() {
  SelectingWeapons* view = View();
  if (view) SetActive(view->WeaponPanelToConfirmBuy, false);
  SetActive(WeaponBuyBtn, false);
  if (view) {
    SetActive(view->_purchaseBtn, false);
    SetActive(view->PurchaseWithAdsButton, false);
    SetActive(view->_equip, true);
    SetActive(view->_upGradeBtn, true);
  }
  ShopLedger::UnlockGun(_weaponType, WeaponId);
}

void WeaponType::CheckIfWeaponIsLocked() {
  // A price of 0 counts as unlocked whatever the saved status says. The view's equip buttons are
  // left alone in this case.
  if (IsOwned() || PriceOfWeapon == 0) {
    SetActive(WeaponBuyBtn, false);
    return;
  }
  SetActive(WeaponBuyBtn, true);
  if (SelectingWeapons* view = View()) {
    SetActive(view->_equip, false);
    SetActive(view->_Equiped, false);
  }
}

void WeaponPaint::ReflectStruct(TypeBuilder<WeaponPaint>& t) {
  SNIPER_FIELDS(t, WeaponPaint,
                PaintMaterial, weaponBodyEffect, weaponBody2Effect, weaponBody3Effect, weaponBody4Effect,
                weaponBody5Effect, bulletEffect);
}
SNIPER_STRUCT(WeaponPaint, "WeaponPaint")

void WeaponType::Reflect(TypeBuilder<WeaponType>& t) {
  SNIPER_FIELDS(t, WeaponType,
                _weaponType, WeaponId, weaponIndexInGamePlay, PriceOfWeapon, LaserLights, Butt, Silencer, Magzines,
                Scope, LaserLightsPos, ButtPos, SilencerPos, MagzinesPos, ScopePos, weaponRendrer, bulletRendrer,
                weaponPaint, otherWeaponPaints, ButtTextures, ButtTexturesSpec, ButtTexturesNormal, ButtMaterails,
                WeaponBuyBtn);
  // The handlers are registered under string names, so renaming a C++ method does not change the
  // name it is looked up by.
  t.Method("Equip", &WeaponType::Equip)
      .Method("equipedWeapon", &WeaponType::equipedWeapon)
      .Method("onClickBuyWeapon", &WeaponType::onClickBuyWeapon)
      .Method("onClickYesConfirm", &WeaponType::onClickYesConfirm)
      .Method("onClickNoConfirm", &WeaponType::onClickNoConfirm)
      .Method("BuyThisGunWithAds", &WeaponType::BuyThisGunWithAds)
      .Method("CheckIfWeaponIsLocked", &WeaponType::CheckIfWeaponIsLocked);
}
SNIPER_COMPONENT(WeaponType)

}  // namespace sniper
