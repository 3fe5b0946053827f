/*
 * Switches the workshop to one upgrade type when its tab is pressed: panel, fitted part, camera
 * pose and stored tab choice. The gun comes from WeaponType::Instence and its record from the
 * view, so each step is skipped when what it needs is absent.
 */
#include "shop/UpgradeTypeEnum.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "save/PrefsManager.h"
#include "shop/SelectingWeapons.h"
#include "shop/UpgradesOfAllWeapons.h"
#include "shop/WeaponType.h"

namespace sniper {

namespace {

const SelectingWeapons::Weapon* CurrentRecord() {
  WeaponType* gun = WeaponType::Instence;
  SelectingWeapons* view = SelectingWeapons::instence;
  return gun && view ? view->GunRecord(gun->_weaponType, gun->WeaponId) : nullptr;
}

// The gun camera glides to the record's pose for type u.
void FrameType(const SelectingWeapons::Weapon& record, int u) {
  SelectingWeapons* view = SelectingWeapons::instence;
  if (!view) return;
  // Only the upper end is tested, so callers must pass u of 0 or more. Position and rotation are
  // tested apart, as either list may be shorter.
  if (u < static_cast<int>(record.cameraPositionPerUpgrade.size()))
    view->cameraDestinationPosition = record.cameraPositionPerUpgrade[u];
  if (u < static_cast<int>(record.camreraRotationPerUpgrade.size())) {
    // The Euler angles and the quaternion describe one rotation and must change together.
    view->cameraDestinationRotation = record.camreraRotationPerUpgrade[u];
    view->cameraDestinationrotation = Quaternion::Euler(view->cameraDestinationRotation);
  }
}

}  // namespace

void UpgradeTypeEnum::OnEnable() {
  instance = this;
  // Only the magazine tab moves the camera on activation, matching the panel the workshop opens
  // with.
  if (_upgradeType != UpgradeType::Magazine_3) return;
  if (const SelectingWeapons::Weapon* record = CurrentRecord()) FrameType(*record, static_cast<int>(_upgradeType));
}

void UpgradeTypeEnum::OnPointerDown(const PointerEventData&) { Press(); }

void UpgradeTypeEnum::Press() {
  instance = this;
  const int u = static_cast<int>(_upgradeType);
  const bool known = u >= 0 && u < kUpgradeTypeCount;
  const SelectingWeapons::Weapon* record = CurrentRecord();
  if (record && record->upgrades) {
    std::vector<Transform*> panels = UpgradesOfAllWeapons::GetChilds(record->upgrades->transform());
    // All panels go off first; a type beyond the last panel then leaves none open.
    for (Transform* p : panels) p->gameObject()->SetActive(false);
    if (known && u < static_cast<int>(panels.size())) panels[u]->gameObject()->SetActive(true);
  }
  Log::Info("UpgradeType: " + UpgradeTypeName(_upgradeType));
  if (known) {
    WeaponType* gun = WeaponType::Instence;
    if (gun) {
      const int k = PrefsManager::GetSelectedUpgradeTypeOfSelectedWeapon(gun->_weaponType, gun->WeaponId, _upgradeType);
      // Fits the stored part without a slide, replacing whatever this slot displayed before.
      if (UpgradesOfAllWeapons* shop = UpgradesOfAllWeapons::instance) shop->ShowPart(u, k);
    }
    if (record) FrameType(*record, u);
  }
  PrefsManager::SetSelectedUpgradeType(_upgradeType);
}

void UpgradeTypeEnum::Reflect(TypeBuilder<UpgradeTypeEnum>& t) {
  t.Field("_upgradeType", &UpgradeTypeEnum::_upgradeType).Method("Press", &UpgradeTypeEnum::Press);
}
SNIPER_COMPONENT(UpgradeTypeEnum)

}  // namespace sniper
