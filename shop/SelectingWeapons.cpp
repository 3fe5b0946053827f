/*
 * Runs the menu's weapon view: browsing categories and guns, equipping, buying, upgrades and the
 * unlocks paid by a video. Browsing ends in ShowWeapon, which activates one model, sets the
 * buttons by ownership and refreshes the bars; the handlers for buying, equipping and rewards then
 * act on WeaponType::Instence, the gun on show. The guns are built in Awake, and Start numbers
 * them before it shows or equips one. gunIndex is the position being browsed and
 * weaponIndexEquiped the one EquipWeapon saves. Computing the bars also fits the stored upgrade
 * parts to the model.
 */
#include "shop/SelectingWeapons.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "shop/CatalogueBuilder.h"
#include "shop/GunRotate.h"
#include "shop/ShopLedger.h"
#include "shop/ShopPopup.h"
#include "shop/UpgradeTypeEnum.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponCatalogue.h"
#include "shop/WeaponType.h"
#include "shop/WeaponUpgrades.h"

namespace sniper {

namespace {

// Tolerates null, so a reference left unset in the scene turns the step into nothing.
void SetActive(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}

// The first assault gun always carries scope item 1 (its accuracy shows
// 0.03 up on the bars, the gun itself is unchanged).
constexpr int kFixedScopeGunType = 1;
constexpr int kFixedScopeGunId = 0;
constexpr int kFixedScopeItem = 1;
constexpr float kFixedScopeAccuracyUI = 0.03f;

// Only these gun indices of a category can be unlocked by a video.
bool VideoUnlockableGun(int gunId) { return gunId == 2 || gunId == 4; }

}  // namespace

// The guns are built here because Start already needs the models. Without a catalogue the slots
// stay as the scene has them.
void SelectingWeapons::Awake() {
  ShopRewards::Register(this);
  if (catalogue) CatalogueBuilder::Build(*this, *catalogue);
}

void SelectingWeapons::OnEnable() {
  const UpgradeType scope = UpgradeType::Scope_4;
  // Written at each opening, so whatever scope the save data held for this gun is replaced before
  // its bars are computed.
  SaveKeys::UpgradeId(kFixedScopeGunType, kFixedScopeGunId, scope).Set(kFixedScopeItem);
  SaveKeys::UpgradeStatUI(kFixedScopeGunType, kFixedScopeGunId, scope, Stat::Accuracy).Set(kFixedScopeAccuracyUI);
  SaveKeys::UpgradeStatGun(kFixedScopeGunType, kFixedScopeGunId, scope, Stat::Accuracy).Set(0.0f);

  gunDefaultposition();
  cameraDestinationRotation = kCameraHomeRotation;
  // Update reads only the quaternion; changing the angles without converting them would not turn
  // the camera.
  cameraDestinationrotation = Quaternion::Euler(cameraDestinationRotation);
  SetActive(_ContrinueBtn, false);
  SetActive(GunsCamera, true);
  for (const Ref<GameObject>& go : hideWhileOpen) SetActive(go, false);
  // While the flag is set, the mode setup is left to Start, which clears it after its own setup.
  // Later openings get past this line.
  if (isFirstTime) return;
  ModeSetUp(false);
}

// The gun camera draws over the whole screen: it goes with the view.
void SelectingWeapons::OnDisable() {
  // The listed objects are all switched on, whatever their state was before the view opened, so
  // the list should hold only objects that belong on screen while the view is closed.
  SetActive(GunsCamera, false);
  for (const Ref<GameObject>& go : hideWhileOpen) SetActive(go, true);
}

void SelectingWeapons::Start() {
  instence = this;
  RefreshCash();
  SetActive(_allWeaponUpGradesButtonParent, false);
  SetActive(_allWeaponTypeButtonParent, true);
  // Has to precede ModeSetUp, which shows and equips a gun: by then each gun must know its
  // category and index.
  SetWeaponType();
  isFirstTime = true;
  ModeSetUp(true);
  isFirstTime = false;
}

// Assault mode opens on the stored category, while sniper mode always opens on the sniper
// category. Any other mode string changes nothing. The first setup in assault mode also equips the
// stored gun; later openings only show it.
void SelectingWeapons::ModeSetUp(bool firstSetUp) {
  const std::string mode = PrefsManager::getModeType();
  if (mode == "AssultMode") {
    for (const Ref<GameObject>& go : assultweapon) SetActive(go, true);
    if (RectTransform* rt = content) rt->sizeDelta = kAssaultContentSize;
    if (firstSetUp) {
      // Both indices start from the saved gun, so the EquipWeapon call below writes the same index
      // back instead of a default.
      gunIndex = weaponIndexEquiped = SaveKeys::MenuWeaponEquiped().Get();
      EnableWeaponPanel(SaveKeys::MenuWeaponPanel().Get(), true);
      DisableBtnSprite();
      EquipWeapon();
    } else {
      EnableWeaponPanel(SaveKeys::MenuWeaponPanel().Get(), true);
    }
  } else if (mode == "SniperMode") {
    for (const Ref<GameObject>& go : assultweapon) SetActive(go, false);
    if (RectTransform* rt = content) rt->sizeDelta = kSniperContentSize;
    EnableWeaponPanel(WeaponCatalogue::kSniperCategory, true);
    WeaponArrow(SaveKeys::MenuWeaponEquiped().Get());
    if (firstSetUp) DisableBtnSprite();
  }
}

// Covers a share of the remaining way each frame, so the camera slows down as it arrives. Setting
// a new destination is all that is needed to move it.
void SelectingWeapons::Update() {
  Transform* cam = GunsCamera ? GunsCamera->transform() : nullptr;
  if (!cam) return;
  // The cap at 1 keeps a long frame from carrying the camera past its destination.
  const float f = std::min(1.0f, kCameraGlideRate * Time::deltaTime());
  cam->SetPositionAndRotation(glm::mix(cam->position(), cameraDestinationPosition, f),
                              glm::slerp(cam->rotation(), cameraDestinationrotation, f));
}

// Replaces an index outside the list by category 1, or by 0 when there is just one. With five
// categories both -1 and 7 give 1. The result is only usable if the list is not empty, which the
// callers check first.
int SelectingWeapons::CheckedCategory(int panelId) const {
  const int count = static_cast<int>(_AllWeapons.size());
  if (panelId >= 0 && panelId < count) return panelId;
  const int fallback = count > 1 ? 1 : 0;
  Log::Error(Str("SelectingWeapons: category ", panelId, " is not in the catalogue (", count,
                 " categories); showing category ", fallback));
  return fallback;
}

void SelectingWeapons::EnableWeaponPanel(int panelId) { EnableWeaponPanel(panelId, false); }

void SelectingWeapons::EnableWeaponPanel(int panelId, bool LoadSelectedWeapon) {
  if (_AllWeapons.empty()) {
    Log::Error("SelectingWeapons: the catalogue is empty");
    return;
  }
  panelId = CheckedCategory(panelId);
  // The corrected index is saved, not the requested one, so a bad value does not stay in the save
  // data.
  SaveKeys::MenuWeaponPanel().Set(panelId);
  WeaponPanal(panelId, LoadSelectedWeapon);
}

// Switches the containers and tabs to one category and shows a gun in it. LoadSelectedWeapon picks
// the saved gun; otherwise the browsed position carries over from the previous category.
void SelectingWeapons::WeaponPanal(int panalNumber, bool LoadSelectedWeapon) {
  if (_AllWeapons.empty()) return;
  panalNumber = CheckedCategory(panalNumber);
  const int candidate = LoadSelectedWeapon ? SaveKeys::MenuWeaponEquiped().Get() : weaponIndexEquiped;
  SetActive(_purchaseBtn, false);
  for (int i = 0; i < static_cast<int>(_AllWeapons.size()); ++i) {
    Weapons& cat = _AllWeapons[i];
    SetActive(cat.WeaponContainer, i == panalNumber);
    if (Image* tab = cat.weaponTypeSelectionImage) tab->sprite = cat.weaponTypeNonSelectedSprite;
  }
  SetActive(LeftArrow, false);
  SetActive(RightArrow, true);
  Weapons& shown = _AllWeapons[panalNumber];
  // A position the category does not have becomes its first gun: index 3 stays 3 among five guns
  // but turns into 0 among two.
  const int gun = candidate >= 0 && candidate < static_cast<int>(shown.weapon.size()) ? candidate : 0;
  ShowWeapon(panalNumber, gun);
  if (Image* tab = shown.weaponTypeSelectionImage) tab->sprite = shown.weaponTypeSelectedSprite;
  gunIndex = gun;
}

// Shows one gun and sets the buttons for an owned or a locked one; indices out of range change
// nothing. The category's container must already be active, as WeaponPanal makes it, because a
// model under an inactive parent does not appear.
void SelectingWeapons::ShowWeapon(int panalNumber, int gunId) {
  if (panalNumber < 0 || panalNumber >= static_cast<int>(_AllWeapons.size())) return;
  Weapons& cat = _AllWeapons[panalNumber];
  if (gunId < 0 || gunId >= static_cast<int>(cat.weapon.size())) return;
  // Deactivate first so the gun shown is the one activated last.
  for (int j = 0; j < static_cast<int>(cat.weapon.size()); ++j)
    if (j != gunId) SetActive(cat.weapon[j].weaponObject, false);
  SetActive(cat.weapon[gunId].weaponObject, true);
  WeaponType* current = WeaponType::Instence;
  // With no gun on show, the buttons and bars keep their last state.
  if (!current) return;
  if (PrefsManager::getGunStatus(panalNumber, gunId) == PrefsManager::unLocked) {
    SetActive(_upGradeBtn, true);
    SetActive(_purchaseBtn, false);
    current->equipedWeapon();
  } else {
    // The video offer is updated in the Main scene only. Indices count from 0, so it appears for
    // the third and the fifth gun of a category.
    if (SceneManager::Instance().GetActiveScene().name == "Main")
      SetActive(PurchaseWithAdsButton, VideoUnlockableGun(gunId));
    SetActive(_upGradeBtn, false);
    SetActive(_equip, false);
    SetActive(_ContrinueBtn, false);
    SetActive(_Equiped, false);
    SetActive(_purchaseBtn, true);
  }
  // Runs for locked guns too, so their statistics can be seen before buying.
  SetWeaponStats(panalNumber, gunId);
}

// Moves the browsed and the equippable position together. Nothing is shown or saved until
// ShowWeapon or EquipWeapon runs.
void SelectingWeapons::WeaponArrow(int indexer) { gunIndex = weaponIndexEquiped = indexer; }

// An index outside btnSprite leaves no button highlighted, but it is still remembered and saved by
// EquipWeapon.
void SelectingWeapons::ChangeBtnSprite(int btnIndex) {
  DisableBtnSprite();
  if (btnIndex >= 0 && btnIndex < static_cast<int>(btnSprite.size()))
    if (Image* img = btnSprite[btnIndex]) img->sprite = selectedSprite;
  weaponSpriteIndexEquiped = btnIndex;
}

void SelectingWeapons::DisableBtnSprite() {
  for (const Ref<Image>& r : btnSprite)
    if (Image* img = r) img->sprite = unSelectedSprite;
}

void SelectingWeapons::EquipWeapon() {
  // Saved before the ownership check, so these keys record the position last browsed and not proof
  // of a purchase.
  SaveKeys::MenuWeaponEquiped().Set(weaponIndexEquiped);
  SaveKeys::MenuWeaponSpriteEquiped().Set(weaponSpriteIndexEquiped);
  WeaponType* current = WeaponType::Instence;
  if (!current) {
    Log::Error("SelectingWeapons: EquipWeapon with no gun on show");
    return;
  }
  // The view can open on a gun that is not owned (the stored category and
  // index are those last browsed): that one is shown, never handed out.
  if (!current->IsOwned()) {
    Log::Warning(Str("SelectingWeapons: gun ", current->_weaponType, "_", current->WeaponId,
                     " is not owned; the equipped gun stays"));
    return;
  }
  current->Equip();
}

// Makes the first sniper gun the one on show until ShowWeapon picks another, then gives each gun
// its position in the lists as its identity. Gun 3 of category 1 gets _weaponType 1 and WeaponId
// 3, the same pair ShowWeapon uses to look up ownership.
void SelectingWeapons::SetWeaponType() {
  if (_AllWeapons.size() > static_cast<size_t>(WeaponCatalogue::kSniperCategory) &&
      !_AllWeapons[WeaponCatalogue::kSniperCategory].weapon.empty())
    if (GameObject* go = _AllWeapons[WeaponCatalogue::kSniperCategory].weapon[0].weaponObject)
      WeaponType::Instence = go->GetComponent<WeaponType>();
  for (int i = 0; i < static_cast<int>(_AllWeapons.size()); ++i)
    for (int j = 0; j < static_cast<int>(_AllWeapons[i].weapon.size()); ++j) {
      GameObject* go = _AllWeapons[i].weapon[j].weaponObject;
      WeaponType* wt = go ? go->GetComponent<WeaponType>() : nullptr;
      if (!wt) {
        Log::Error(Str("SelectingWeapons: gun ", j, " of category ", i, " has no WeaponType"));
        continue;
      }
      wt->_weaponType = i;
      wt->WeaponId = j;
    }
}

// Fills the name, price and category texts, then the bars. If the scene has a different number of
// bars than the gun has values, it stops after the texts, and the parts on the model are not
// refreshed either.
void SelectingWeapons::SetWeaponStats(int weaponType, int weaponId) {
  const Weapon* gun = GunRecord(weaponType, weaponId);
  if (!gun) return;
  const Weapons& cat = _AllWeapons[weaponType];
  try {
    SetActive(weaponStats.stateContainer, true);
    if (Text* t = weaponStats.gunName) t->text = gun->weaponName;
    if (Text* t = weaponStats.gunPrice) t->text = Str(gun->gunPrice, " $");
    if (Text* t = weaponStats.weaponType) t->text = cat.weaponType;
    if (weaponStats.stateData.size() != gun->stateFillValue.size()) {
      Log::Error("In " + cat.weaponType + " Type, Weapon Name : " + gun->weaponName + " Stats are missing");
      return;
    }
  } catch (const std::exception&) {
    // An exception ends only the text part; the bars below are still set.
    Log::Error("error");
  }
  SetBrownBars(weaponType, weaponId, true);
}

// Clamping happens here and not in StateValue, so the computed values may leave the 0 to 1 range:
// 0.9 with a change of 0.2 is 1.1 there and a full bar here. For an unknown gun the list is empty
// and the bars stay as they are.
void SelectingWeapons::SetBrownBars(int weaponType, int weaponId, bool changeUpgrade) {
  const std::vector<float> values = GetStateValue(weaponType, weaponId, changeUpgrade);
  for (size_t i = 0; i < weaponStats.stateData.size() && i < values.size(); ++i)
    if (Image* bar = weaponStats.stateData[i].FilledState) bar->fillAmount = std::clamp(values[i], 0.0f, 1.0f);
}

std::vector<float> SelectingWeapons::GetStateValue(int weaponType, int weaponId, bool animateUpgrade) {
  // No slot has the number -1, so the changes of all six are counted.
  return StateValue(weaponType, weaponId, -1, animateUpgrade);
}

std::vector<float> SelectingWeapons::GetStateValue(int weaponType, int weaponId, int ignoreEffectofType,
                                                   bool animateUpgrade) {
  return StateValue(weaponType, weaponId, ignoreEffectofType, animateUpgrade);
}

// Adds the shop bar changes of the chosen upgrades to the gun's base values, and on the way fits
// those parts to the model through the workshop. A base accuracy of 0.6 with a scope change of
// 0.03 comes out as 0.63. ignoreType leaves a slot out of the sum only; its part is still fitted.
std::vector<float> SelectingWeapons::StateValue(int t, int g, int ignoreType, bool animate) {
  const Weapon* gun = GunRecord(t, g);
  if (!gun) return {};
  std::vector<Transform*> panels =
      gun->upgrades ? UpgradesOfAllWeapons::GetChilds(gun->upgrades->transform()) : std::vector<Transform*>{};
  // For each slot, k holds the chosen item and listed the statistics that item affects. Both are
  // indexed by the UpgradeType number, as are the panels.
  std::array<int, kUpgradeTypeCount> k{};
  std::array<std::vector<Stat>, kUpgradeTypeCount> listed;
  for (int u = 0; u < kUpgradeTypeCount; ++u) {
    k[u] = PrefsManager::GetSelectedUpgradeTypeOfSelectedWeapon(t, g, static_cast<UpgradeType>(u));
    std::vector<Transform*> items =
        u < static_cast<int>(panels.size()) ? UpgradesOfAllWeapons::GetChilds(panels[u]) : std::vector<Transform*>{};
    if (k[u] < 0 || k[u] >= static_cast<int>(items.size())) {
      // Save data naming an item this gun does not have: the built-in part.
      if (k[u] != 0)
        Log::Error(Str("SelectingWeapons: gun ", t, "_", g, " has no ", UpgradeTypeName(static_cast<UpgradeType>(u)),
                       " item ", k[u], "; showing item 0"));
      k[u] = 0;
    }
    // Checked again because a slot without items has no item 0 either; its list of statistics then
    // stays empty.
    if (k[u] < static_cast<int>(items.size()))
      if (WeaponUpgrades* item = items[k[u]]->gameObject()->GetComponent<WeaponUpgrades>())
        listed[u] = item->GetStringOfStateEffected();
  }
  // The bars do not depend on the workshop: without one, only the fitting of the parts is skipped.
  if (UpgradesOfAllWeapons* shop = UpgradesOfAllWeapons::instance) {
    shop->LaserOfWeapon(k[0], animate);
    shop->ButtsOfWeapon(k[1], animate);
    shop->SilencerOfWeapon(k[2], animate);
    shop->ClipOfWeapon(k[3], animate);
    shop->ScopeOfWeapon(k[4], animate);
    shop->PaintOfWeapon(k[5]);
  }
  std::vector<float> values = CopyData(gun->stateFillValue);
  for (int u = 0; u < kUpgradeTypeCount; ++u) {
    if (u == ignoreType) continue;
    for (const Stats& s : PrefsManager::GetStatsOfSelectedWeaponUpgrade(t, g, static_cast<UpgradeType>(u), 0, listed[u])) {
      // The statistic's number is the index of its bar, FireRate being 2, so the base values must
      // follow the order of Stat. A change that is not finite is left out, since a NaN would spoil
      // the sum and pass through the clamp in SetBrownBars.
      const size_t i = static_cast<size_t>(s.stat);
      if (i < values.size() && std::isfinite(s.valueForUpgradeUI)) values[i] += s.valueForUpgradeUI;
    }
  }
  return values;
}

// Returns a copy, so the changes added in StateValue never reach the gun's stored base values.
std::vector<float> SelectingWeapons::CopyData(const std::vector<float>& source) { return source; }

void SelectingWeapons::OnClickUpgradeBtn() {
  SetActive(_allWeaponTypeButtonParent, false);
  SetActive(_allWeaponUpGradesButtonParent, true);
  // From now on GunRotate eases the model back to its resting orientation whenever it is not being
  // dragged, until CloseUpgrades clears the flag.
  if (WeaponType* current = WeaponType::Instence)
    if (GunRotate* rotate = current->gameObject()->GetComponent<GunRotate>()) rotate->gunrotation = true;
  SetActive(_equip, false);
  SetActive(_Equiped, false);
  SetActive(_ContrinueBtn, false);
}

// Buying, confirming and declining are all handed to the gun on show at the moment of the press;
// with none, the press does nothing.
void SelectingWeapons::BuyThisGun() {
  if (WeaponType* current = WeaponType::Instence) current->onClickBuyWeapon();
}

void SelectingWeapons::YesConfirm() {
  if (WeaponType* current = WeaponType::Instence) current->onClickYesConfirm();
}

// Only requests the video. The unlock arrives separately through GunsRewarded, so nothing is
// granted here. Without an ad service the player gets a popup instead of a button that seems dead.
void SelectingWeapons::BuyThisGunAds() {
  AdService* ads = AdService::Instance();
  if (!ads) {
    Log::Error("SelectingWeapons: no AdsManager in the loaded scenes; the gun video cannot be shown");
    ShopPopup::VideoNotAvailable();
    return;
  }
  ads->ShowRewardedAd("Guns", 0);
}

// Pairs with the registration in Awake; otherwise a reward could still be sent to a destroyed
// view.
void SelectingWeapons::OnDestroy() { ShopRewards::Unregister(this); }

// The unlock goes to the gun on show when the reward arrives, not to one remembered from the
// request.
void SelectingWeapons::GunsRewarded() {
  if (WeaponType* current = WeaponType::Instence)
    current->BuyThisGunWithAds();
  else
    Log::Warning("SelectingWeapons: gun video paid with no gun on show; nothing unlocked");
}

// The outputs are written only when both a gun and a tab exist; on false they keep the caller's
// values.
bool SelectingWeapons::UpgradeTarget(int& weaponType, int& gunId, UpgradeType& tab) const {
  WeaponType* gun = WeaponType::Instence;
  UpgradeTypeEnum* current = UpgradeTypeEnum::instance;
  if (!gun || !current) return false;
  weaponType = gun->_weaponType;
  gunId = gun->WeaponId;
  tab = current->_upgradeType;
  return true;
}

void SelectingWeapons::UpgradesRewarded() {
  if (UpgradesOfAllWeapons* shop = UpgradesOfAllWeapons::instance) {
    if (Button* equip = shop->btnEquip.Get()) {
      equip->gameObject()->SetActive(true);
      // The item tapped next binds its own equip action.
      equip->onClick.RemoveAllListeners();
    }
    SetActive(shop->popupBuyUpgrade, false);
    shop->backBtnFromWeaponUpgrades();
  } else {
    Log::Warning("SelectingWeapons: upgrade video paid with no workshop; its buttons are left as they are");
  }
  // Done with or without a workshop, so the player ends up at the gun categories in both cases.
  SetActive(UpgradePanel, false);
  SetActive(TypesOfWeapons, true);
  if (UpgradesOfAllWeapons* shop = UpgradesOfAllWeapons::instance)
    if (Button* buy = shop->btnBuy.Get()) buy->gameObject()->SetActive(false);
}

// Changes only the target; Update glides the camera there over the following frames.
void SelectingWeapons::gunDefaultposition() { cameraDestinationPosition = kCameraHomePosition; }

// Contrary to its name, this first shows the image; the coroutine hides it again after
// kUnclickableSeconds.
void SelectingWeapons::DisAbleUnclickableImage() {
  SetActive(unclickableImage, true);
  StartCoroutine("HideUnclickable", HideUnclickable());
}

Routine SelectingWeapons::HideUnclickable() {
  co_await WaitForSeconds(kUnclickableSeconds);
  SetActive(unclickableImage, false);
}

// The scene is chosen by index, so reordering the scenes changes where this leads.
void SelectingWeapons::gotoNextLevel() { SceneManager::Instance().LoadScene(1); }

// Brings back the category buttons and lets the gun spin freely again. The equip and continue
// buttons hidden by OnClickUpgradeBtn are not restored here.
void SelectingWeapons::CloseUpgrades() {
  SetActive(_allWeaponUpGradesButtonParent, false);
  SetActive(_allWeaponTypeButtonParent, true);
  SetActive(UpgradePanel, false);
  SetActive(TypesOfWeapons, true);
  if (WeaponType* current = WeaponType::Instence)
    if (GunRotate* rotate = current->gameObject()->GetComponent<GunRotate>()) rotate->gunrotation = false;
}

void SelectingWeapons::NoConfirm() {
  if (WeaponType* current = WeaponType::Instence) current->onClickNoConfirm();
}

void SelectingWeapons::CloseNotEnoughCash() { SetActive(NotEnoughCashPanel, false); }

// Stops at the last gun instead of wrapping round: among five guns index 4 stays 4 and the right
// arrow is hidden. WeaponArrow moves the equippable position along, so a following EquipWeapon
// means the gun now shown.
void SelectingWeapons::NextGun() {
  const int t = CurrentCategory();
  if (t < 0) return;
  const int last = static_cast<int>(_AllWeapons[t].weapon.size()) - 1;
  const int g = std::min(gunIndex + 1, last);
  WeaponArrow(g);
  ShowWeapon(t, g);
  SetActive(LeftArrow, g > 0);
  SetActive(RightArrow, g < last);
}

// The mirror of NextGun: it stops at gun 0, where the left arrow is hidden.
void SelectingWeapons::PreviousGun() {
  const int t = CurrentCategory();
  if (t < 0) return;
  const int last = static_cast<int>(_AllWeapons[t].weapon.size()) - 1;
  const int g = std::max(gunIndex - 1, 0);
  WeaponArrow(g);
  ShowWeapon(t, g);
  SetActive(LeftArrow, g > 0);
  SetActive(RightArrow, g < last);
}

// The open category is read from the scene instead of being kept in a member. This relies on
// WeaponPanal leaving no more than one container active; with none active the result is -1 and the
// arrows do nothing.
int SelectingWeapons::CurrentCategory() const {
  for (int i = 0; i < static_cast<int>(_AllWeapons.size()); ++i)
    if (GameObject* c = _AllWeapons[i].WeaponContainer; c && c->activeSelf()) return i;
  return -1;
}

// Null for indices out of range. The pointer leads into the slot's vector, so it must not be kept
// across a rebuild of the guns.
const SelectingWeapons::Weapon* SelectingWeapons::GunRecord(int t, int g) const {
  if (t < 0 || t >= static_cast<int>(_AllWeapons.size())) return nullptr;
  const auto& guns = _AllWeapons[t].weapon;
  if (g < 0 || g >= static_cast<int>(guns.size())) return nullptr;
  return &guns[g];
}

// The text is a snapshot: code that changes the total has to call this again for the new amount to
// show.
void SelectingWeapons::RefreshCash() {
  if (Text* t = _TotalCash) t->text = std::to_string(PrefsManager::getTotalCash());
}

// ---- reflection ----

void SelectingWeapons::Weapon::ReflectStruct(TypeBuilder<Weapon>& t) {
  SNIPER_FIELDS(t, Weapon,
                weaponName, gunPrice, weaponObject, upgrades, cameraPositionPerUpgrade, camreraRotationPerUpgrade,
                stateFillValue);
}
SNIPER_STRUCT(SelectingWeapons::Weapon, "SelectingWeapons.Weapon")

void SelectingWeapons::Weapons::ReflectStruct(TypeBuilder<Weapons>& t) {
  SNIPER_FIELDS(t, Weapons,
                weaponType, WeaponContainer, UpgradeContainer, weapon, weaponTypeSelectionImage,
                weaponTypeSelectedSprite, weaponTypeNonSelectedSprite);
}
SNIPER_STRUCT(SelectingWeapons::Weapons, "SelectingWeapons.Weapons")

void SelectingWeapons::StateData::ReflectStruct(TypeBuilder<StateData>& t) {
  SNIPER_FIELDS(t, StateData,
                state, EmptyState, FilledState, upgradeDisplayerState);
}
SNIPER_STRUCT(SelectingWeapons::StateData, "SelectingWeapons.StateData")

void SelectingWeapons::WeaponStats::ReflectStruct(TypeBuilder<WeaponStats>& t) {
  SNIPER_FIELDS(t, WeaponStats,
                stateContainer, gunName, gunPrice, weaponType, stateData);
}
SNIPER_STRUCT(SelectingWeapons::WeaponStats, "SelectingWeapons.WeaponStats")

void SelectingWeapons::Reflect(TypeBuilder<SelectingWeapons>& t) {
  SNIPER_FIELDS(t, SelectingWeapons,
                catalogue, upgradeItemPrefab, _AllWeapons, weaponStats, LeftArrow, RightArrow, btnSprite,
                selectedSprite, unSelectedSprite, assultweapon, content, GunsCamera, cameraDestinationPosition,
                cameraDestinationrotation, cameraDestinationRotation, _TotalCash, unclickableImage, _upGradeBtn,
                _purchaseBtn, _ContrinueBtn, _equip, _Equiped, PurchaseWithAdsButton, WeaponPanelToConfirmBuy,
                NotEnoughCashPanel, _allWeaponTypeButtonParent, _allWeaponUpGradesButtonParent, TypesOfWeapons,
                UpgradePanel, defaultBulletMatrial, hideWhileOpen, isFirstTime, weaponIndexEquiped,
                weaponSpriteIndexEquiped);
  // The cast selects the overload with one argument; the bare name would be ambiguous.
  t.Method("EnableWeaponPanel", static_cast<void (SelectingWeapons::*)(int)>(&SelectingWeapons::EnableWeaponPanel))
      .Method("WeaponArrow", &SelectingWeapons::WeaponArrow)
      .Method("ChangeBtnSprite", &SelectingWeapons::ChangeBtnSprite)
      .Method("DisableBtnSprite", &SelectingWeapons::DisableBtnSprite)
      .Method("EquipWeapon", &SelectingWeapons::EquipWeapon)
      .Method("SetWeaponType", &SelectingWeapons::SetWeaponType)
      .Method("Init", &SelectingWeapons::Init)
      .Method("OnClickUpgradeBtn", &SelectingWeapons::OnClickUpgradeBtn)
      .Method("BuyThisGun", &SelectingWeapons::BuyThisGun)
      .Method("YesConfirm", &SelectingWeapons::YesConfirm)
      .Method("BuyThisGunAds", &SelectingWeapons::BuyThisGunAds)
      .Method("gunDefaultposition", &SelectingWeapons::gunDefaultposition)
      .Method("DisAbleUnclickableImage", &SelectingWeapons::DisAbleUnclickableImage)
      .Method("gotoNextLevel", &SelectingWeapons::gotoNextLevel)
      .Method("OnStartWeaponEnable", &SelectingWeapons::OnStartWeaponEnable)
      .Method("CloseUpgrades", &SelectingWeapons::CloseUpgrades)
      .Method("NoConfirm", &SelectingWeapons::NoConfirm)
      .Method("CloseNotEnoughCash", &SelectingWeapons::CloseNotEnoughCash)
      .Method("NextGun", &SelectingWeapons::NextGun)
      .Method("PreviousGun", &SelectingWeapons::PreviousGun);
}
SNIPER_COMPONENT(SelectingWeapons)

}  // namespace sniper
