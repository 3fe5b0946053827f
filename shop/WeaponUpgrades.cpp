/*
 * Turns presses on one workshop item into the state of the shared buttons, the popup and the
 * preview bars, and into purchases and equips. Select starts the flow: a locked item leads through
 * BuybuttonSelection and the popup to buyUpgrade, an owned one to btnEquipWorking, and each step
 * binds the button that starts the next. BuyUpgradeAds sends the same popup to buyUpgradeWithAds
 * instead. These last three look up gun and tab again through Target, so a bound action works on
 * whatever is current at the press. Ownership is read from PrefsManager, while changes go through
 * ShopLedger.
 */
#include "shop/WeaponUpgrades.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/PrefsManager.h"
#include "shop/SelectingWeapons.h"
#include "shop/ShopLedger.h"
#include "shop/UpgradeTypeEnum.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponType.h"

namespace sniper {

namespace {

void SetActive(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}

// Switches the whole game object that carries the component, not just the component, so a button
// disappears from the screen instead of merely ceasing to react.
void SetActive(Behaviour* b, bool value) {
  if (b) b->gameObject()->SetActive(value);
}

// Removes every run-time action of the button, then adds this one.
template <typename F>
void Bind(Button* button, F action) {
  // The buttons are shared by all items, so without the removal one press would also run the
  // actions of items selected earlier.
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(action);
}

UpgradesOfAllWeapons* Shop() { return UpgradesOfAllWeapons::instance; }

}  // namespace

// The category plays no part: only the gun's index within it is compared. Gun 2 on the scope tab
// gives true, gun 2 on the silencer tab false; index 0 and indexes above 4 have no such tab.
bool WeaponUpgrades::VideoUnlockable(int gunIndex, UpgradeType type) {
  switch (gunIndex) {
    case 1: return type == UpgradeType::Magazine_3;
    case 2: return type == UpgradeType::Scope_4;
    case 3: return type == UpgradeType::Silencer_2;
    case 4: return type == UpgradeType::Paint_5;
    default: return false;
  }
}

// The outputs are written only when the result is true. Callers pass uninitialised variables, so
// they must return on false before reading them.
bool WeaponUpgrades::Target(int& t, int& g, UpgradeType& u) const {
  WeaponType* gun = WeaponType::Instence;
  UpgradeTypeEnum* tab = UpgradeTypeEnum::instance;
  if (!gun || !tab) return false;
  t = gun->_weaponType;
  g = gun->WeaponId;
  u = tab->_upgradeType;
  return true;
}

void WeaponUpgrades::Awake() {
  // Without this child the item stays inert: OnEnable and Select both return early when _lock is
  // null. The error names the item and its parent so that it can be found in the scene.
  if (Transform* lock = transform()->Find("lock")) _lock = lock->gameObject();
  if (!_lock) {
    Transform* parent = transform()->parent();
    Log::Error(name() + "_" + (parent ? parent->gameObject()->name() : std::string()));
  }
  if (UpgradesOfAllWeapons* shop = Shop()) {
    SetActive(shop->btnBuy.Get(), false);
    SetActive(shop->btnEquip.Get(), false);
    SetActive(shop->btnEquiped, false);
    SetActive(shop->popupBuyUpgrade, false);
  }
}

void WeaponUpgrades::OnEnable() {
  instance = this;
  int t, g;
  UpgradeType u;
  if (!Target(t, g, u) || !_lock) return;
  // Any status other than unLocked shows the lock. Reading it on every enable picks up unlocks
  // made while the item was hidden, such as those of a video that covers several items.
  _lock->SetActive(PrefsManager::getUpgradeStatus(t, g, u, weaponUpgradeNumber) != PrefsManager::unLocked);
}

void WeaponUpgrades::OnPointerUp(const PointerEventData&) { Select(); }

// Decides by the lock object, not by the stored status, so the lock must have been brought up to
// date by OnEnable or by a purchase first.
void WeaponUpgrades::Select() {
  if (!_lock) return;
  UpgradesOfAllWeapons* shop = Shop();
  int t, g;
  UpgradeType u;
  if (!shop || !Target(t, g, u)) return;
  if (_lock->activeInHierarchy()) {
    SetActive(shop->btnBuy.Get(), true);
    SetActive(shop->BuyUpgradeWithAdsButton, VideoUnlockable(g, u));
    if (Text* label = shop->PriceOfWeaponUpgrade) label->text = "PRICE :" + std::to_string(Price);
    SetActive(shop->btnEquip.Get(), false);
    SetActive(shop->btnEquiped, false);
    // The action keeps a Ref and tests it at the press instead of holding a bare this pointer,
    // because the button belongs to the workshop and not to this item.
    Bind(shop->btnBuy, [self = Ref<WeaponUpgrades>(this)] {
      if (WeaponUpgrades* w = self) w->BuybuttonSelection();
    });
    Bind(shop->btnCloseBuyPopup, [self = Ref<WeaponUpgrades>(this)] {
      if (WeaponUpgrades* w = self) w->closepopup();
    });
  } else {
    // The item currently fitted for this gun and type. With item 2 fitted, selecting item 3 offers
    // the equip button, while selecting item 2 shows the equipped marker.
    const int k = PrefsManager::GetSelectedUpgradeTypeOfSelectedWeapon(t, g, u);
    if (k != weaponUpgradeNumber) {
      SetActive(shop->btnEquip.Get(), true);
      SetActive(shop->btnEquiped, false);
      Bind(shop->btnEquip, [self = Ref<WeaponUpgrades>(this)] {
        if (WeaponUpgrades* w = self) w->btnEquipWorking();
      });
    } else {
      SetActive(shop->btnEquip.Get(), false);
      SetActive(shop->btnEquiped, true);
    }
    SetActive(shop->btnBuy.Get(), false);
  }
  SetGreenBars(false);
}

std::vector<Stat> WeaponUpgrades::GetStringOfStateEffected() const {
  std::vector<Stat> out;
  out.reserve(stats.size());
  for (const Stats& s : stats) out.push_back(s.stat);
  return out;
}

// Previews the item by adding its changes to the values the weapon view reports for this gun and
// type. An item without statistics leaves the bars as they are.
void WeaponUpgrades::SetGreenBars(bool EnableUpgrades) {
  if (stats.empty()) return;
  SelectingWeapons* view = SelectingWeapons::instence;
  int t, g;
  UpgradeType u;
  if (!view || !Target(t, g, u)) return;
  std::vector<float> values = view->GetStateValue(t, g, static_cast<int>(u), EnableUpgrades);
  for (const Stats& s : stats) {
    // The numeric value of a Stat is the index into both the values and the view's rows, so the
    // three orders must agree. Several entries for the same Stat add up.
    const size_t i = static_cast<size_t>(s.stat);
    if (i < values.size()) values[i] += s.valueForUpgradeUI;
  }
  const auto& rows = view->weaponStats.stateData;
  // Stops at the shorter of the two lists. A fill runs from 0 to 1, so a value of 0.7 raised by
  // 0.4 is drawn as a full bar, not as 1.1.
  for (size_t i = 0; i < values.size() && i < rows.size(); ++i)
    if (Image* bar = rows[i].upgradeDisplayerState) bar->fillAmount = std::clamp(values[i], 0.0f, 1.0f);
}

void WeaponUpgrades::BuybuttonSelection() {
  UpgradesOfAllWeapons* shop = Shop();
  if (!shop) return;
  // Cash equal to the price is enough: at a price of 500, 500 opens the popup and 499 the
  // not-enough-cash panel. Nothing is charged here; that happens in buyUpgrade after the
  // confirmation.
  if (PrefsManager::getTotalCash() < Price) {
    if (SelectingWeapons* view = SelectingWeapons::instence) SetActive(view->NotEnoughCashPanel, true);
    return;
  }
  SetActive(shop->btnBuy.Get(), false);
  SetActive(shop->popupBuyUpgrade, true);
  Bind(shop->btnBuyPopup, [self = Ref<WeaponUpgrades>(this)] {
    if (WeaponUpgrades* w = self) w->buyUpgrade();
  });
  Bind(shop->btnCloseBuyPopup, [self = Ref<WeaponUpgrades>(this)] {
    if (WeaponUpgrades* w = self) w->closepopup();
  });
}

// Shares the popup with the cash purchase but makes no cash test. The confirm button must be bound
// again here, or it would keep the action of an earlier cash purchase.
void WeaponUpgrades::BuyUpgradeAds() {
  UpgradesOfAllWeapons* shop = Shop();
  if (!shop) return;
  SetActive(shop->btnBuy.Get(), false);
  SetActive(shop->popupBuyUpgrade, true);
  Bind(shop->btnBuyPopup, [self = Ref<WeaponUpgrades>(this)] {
    if (WeaponUpgrades* w = self) w->buyUpgradeWithAds();
  });
  Bind(shop->btnCloseBuyPopup, [self = Ref<WeaponUpgrades>(this)] {
    if (WeaponUpgrades* w = self) w->closepopup();
  });
}

void WeaponUpgrades::buyUpgrade() {
  UpgradesOfAllWeapons* shop = Shop();
  int t, g;
  UpgradeType u;
  if (!shop || !Target(t, g, u)) return;
  // Closed before the ledger is asked, so the popup is gone whatever the result.
  SetActive(shop->popupBuyUpgrade, false);
  // The ledger checks cash and ownership again: a second tap on confirm, or
  // cash spent elsewhere while the popup was open, charges nothing.
  const ShopLedger::Result result = ShopLedger::BuyUpgrade(t, g, u, weaponUpgradeNumber, Price);
  if (result == ShopLedger::Result::NotEnoughCash) {
    if (SelectingWeapons* view = SelectingWeapons::instence) SetActive(view->NotEnoughCashPanel, true);
    return;
  }
  // With any other result the lock and the buttons stay untouched; only a completed purchase may
  // reveal the item.
  if (result != ShopLedger::Result::Bought) return;
  if (SelectingWeapons* view = SelectingWeapons::instence) view->RefreshCash();
  SetActive(_lock, false);
  // Buying does not fit the item: the player still has to press equip, which runs btnEquipWorking.
  SetActive(shop->btnEquip.Get(), true);
  Bind(shop->btnEquip, [self = Ref<WeaponUpgrades>(this)] {
    if (WeaponUpgrades* w = self) w->btnEquipWorking();
  });
}

void WeaponUpgrades::buyUpgradeWithAds() {
  UpgradesOfAllWeapons* shop = Shop();
  int t, g;
  UpgradeType u;
  if (!shop || !Target(t, g, u)) return;
  // Unlocks items 0 to 4 of this type for the gun, not just the selected one. Only this item's
  // lock is hidden below; the others read their new status in their next OnEnable.
  ShopLedger::UnlockUpgrades(t, g, u, 0, kVideoUnlockLastItem);
  SetActive(_lock, false);
  SetActive(shop->btnEquip.Get(), true);
  Bind(shop->btnEquip, [self = Ref<WeaponUpgrades>(this)] {
    if (WeaponUpgrades* w = self) w->btnEquipWorking();
  });
  SetActive(shop->popupBuyUpgrade, false);
  shop->backBtnFromWeaponUpgrades();
  if (SelectingWeapons* view = SelectingWeapons::instence) {
    SetActive(view->UpgradePanel, false);
    SetActive(view->TypesOfWeapons, true);
  }
}

// Checks the stored ownership and not the lock object, since the shared equip button can still
// carry an action bound earlier.
void WeaponUpgrades::btnEquipWorking() {
  UpgradesOfAllWeapons* shop = Shop();
  int t, g;
  UpgradeType u;
  if (!shop || !Target(t, g, u)) return;
  // An item not owned (a stale equip button) is never fitted.
  if (PrefsManager::getUpgradeStatus(t, g, u, weaponUpgradeNumber) != PrefsManager::unLocked) {
    Log::Warning(Str("Workshop: ", UpgradeTypeName(u), " ", weaponUpgradeNumber, " of gun ", t, "_", g,
                     " is not owned; not equipped"));
    return;
  }
  SetActive(shop->btnEquip.Get(), false);
  SetActive(shop->btnEquiped, true);
  if (u == UpgradeType::Paint_5) {
    WeaponType* gun = WeaponType::Instence;
    // The range test must come before the indexing, as an item id need not have a paint: with 3
    // paints, item 3 gives no glow. The gun is not null here because Target succeeded.
    const bool glow = weaponUpgradeNumber >= 0 && weaponUpgradeNumber < static_cast<int>(gun->weaponPaint.size()) &&
                      gun->weaponPaint[weaponUpgradeNumber].weaponBodyEffect;
    ShopLedger::EquipPaint(t, g, weaponUpgradeNumber, stats, glow, gun->IsEquipped());
  } else {
    ShopLedger::EquipUpgrade(t, g, u, weaponUpgradeNumber, stats);
  }
  shop->enableParticle();
}

// Unlike the other handlers it ignores the gun on show and the current tab: it unlocks and fits
// scope item 1 of gun 1_0, with no cash or ownership test. The statistics stored are those of the
// item it is called on, and the store is changed even when there is no workshop to update.
void WeaponUpgrades::OnEquipUpgrade() {
  UpgradesOfAllWeapons* shop = Shop();
  if (shop) {
    SetActive(shop->btnEquip.Get(), false);
    SetActive(shop->btnEquiped, true);
  }
  constexpr int kGunType = 1, kGunId = 0, kScopeItem = 1;
  // First and last item are the same, so exactly one scope is unlocked; this comes before the
  // equip so that the fitted part is an owned one.
  ShopLedger::UnlockUpgrades(kGunType, kGunId, UpgradeType::Scope_4, kScopeItem, kScopeItem);
  ShopLedger::EquipUpgrade(kGunType, kGunId, UpgradeType::Scope_4, kScopeItem, stats);
}

// Only hides the popup; no cash has been taken at this point, so there is nothing to undo.
void WeaponUpgrades::closepopup() {
  if (UpgradesOfAllWeapons* shop = Shop()) SetActive(shop->popupBuyUpgrade, false);
}

void WeaponUpgrades::Reflect(TypeBuilder<WeaponUpgrades>& t) {
  SNIPER_FIELDS(t, WeaponUpgrades, weaponUpgradeNumber, Price, stats, _lock);
  t.Method("Select", &WeaponUpgrades::Select)
      .Method("BuybuttonSelection", &WeaponUpgrades::BuybuttonSelection)
      .Method("BuyUpgradeAds", &WeaponUpgrades::BuyUpgradeAds)
      .Method("buyUpgrade", &WeaponUpgrades::buyUpgrade)
      .Method("buyUpgradeWithAds", &WeaponUpgrades::buyUpgradeWithAds)
      .Method("btnEquipWorking", &WeaponUpgrades::btnEquipWorking)
      .Method("OnEquipUpgrade", &WeaponUpgrades::OnEquipUpgrade)
      .Method("closepopup", &WeaponUpgrades::closepopup);
}
SNIPER_COMPONENT(WeaponUpgrades)

}  // namespace sniper
