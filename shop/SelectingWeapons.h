#pragma once
// The menu weapon view: the whole catalogue of guns by category, one gun
// model at a time in front of the gun camera, the stat panel (name, price,
// category, four statistic bars) and the buy, buy-with-video, upgrade,
// equip, equipped and continue buttons of the gun on show. The upgrade
// workshop (UpgradesOfAllWeapons) sits on the same object.
//
// With `catalogue` set, the categories, gun models and upgrade panels are
// built from the catalogue files at creation (CatalogueBuilder); the scene
// then only supplies the containers, the stat panel and the buttons.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "save/ShopRewards.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class Image;
class Material;
class Prefab;
class RectTransform;
class Sprite;
class Text;
class WeaponCatalogue;

class SelectingWeapons : public Behaviour, public ShopRewards {
 public:
  // One gun of a category.
  struct Weapon {
    std::string weaponName;
    int gunPrice = 0;  // shown; the amount charged is the WeaponType's PriceOfWeapon
    Ref<GameObject> weaponObject;  // the model, with WeaponType and GunRotate
    Ref<GameObject> upgrades;      // six panels in UpgradeType order, items in id order
    std::vector<Vec3> cameraPositionPerUpgrade;   // by UpgradeType
    std::vector<Vec3> camreraRotationPerUpgrade;  // Euler degrees, by UpgradeType
    std::vector<float> stateFillValue;            // base bar fills, by Stat
    static void ReflectStruct(TypeBuilder<Weapon>& t);
  };
  // One category.
  struct Weapons {
    std::string weaponType;  // display name
    Ref<GameObject> WeaponContainer;
    Ref<GameObject> UpgradeContainer;
    std::vector<Weapon> weapon;
    Ref<Image> weaponTypeSelectionImage;
    std::shared_ptr<Sprite> weaponTypeSelectedSprite;
    std::shared_ptr<Sprite> weaponTypeNonSelectedSprite;
    static void ReflectStruct(TypeBuilder<Weapons>& t);
  };
  // One statistic row.
  struct StateData {
    Stat state = Stat::Damage;
    Ref<Image> EmptyState;
    Ref<Image> FilledState;            // base plus equipped upgrades
    Ref<Image> upgradeDisplayerState;  // the workshop's preview
    static void ReflectStruct(TypeBuilder<StateData>& t);
  };
  struct WeaponStats {
    Ref<GameObject> stateContainer;
    Ref<Text> gunName;
    Ref<Text> gunPrice;
    Ref<Text> weaponType;
    std::vector<StateData> stateData;
    static void ReflectStruct(TypeBuilder<WeaponStats>& t);
  };

  static inline Ref<SelectingWeapons> instence;
  static inline int gunIndex = 0;

  // Camera home pose and the gun-list content sizes per mode.
  static inline const Vec3 kCameraHomePosition{6.9f, 0.639f, 192.788f};
  static inline const Vec3 kCameraHomeRotation{22.0f, 0.0f, 0.0f};
  static inline const Vec2 kAssaultContentSize{6.76682f, 2009.8f};
  static inline const Vec2 kSniperContentSize{6.76682f, 834.9f};
  static constexpr float kCameraGlideRate = 2.0f;   // fraction of the way per second
  static constexpr float kUnclickableSeconds = 1.0f;

  std::shared_ptr<WeaponCatalogue> catalogue;  // built from at creation when set
  std::shared_ptr<Prefab> upgradeItemPrefab;   // the item button the builder copies

  std::vector<Weapons> _AllWeapons;
  WeaponStats weaponStats;
  Ref<GameObject> LeftArrow, RightArrow;
  std::vector<Ref<Image>> btnSprite;
  std::shared_ptr<Sprite> selectedSprite, unSelectedSprite;
  std::vector<Ref<GameObject>> assultweapon;
  Ref<RectTransform> content;
  Ref<GameObject> GunsCamera;
  Vec3 cameraDestinationPosition = kCameraHomePosition;
  Quat cameraDestinationrotation{1, 0, 0, 0};
  Vec3 cameraDestinationRotation = kCameraHomeRotation;
  Ref<Text> _TotalCash;
  Ref<GameObject> unclickableImage;
  Ref<GameObject> _upGradeBtn, _purchaseBtn, _ContrinueBtn, _equip, _Equiped;
  Ref<GameObject> PurchaseWithAdsButton;
  Ref<GameObject> WeaponPanelToConfirmBuy, NotEnoughCashPanel;
  Ref<GameObject> _allWeaponTypeButtonParent, _allWeaponUpGradesButtonParent;
  Ref<GameObject> TypesOfWeapons, UpgradePanel;
  std::vector<std::shared_ptr<Material>> defaultBulletMatrial;
  // Full-screen pictures of the scene around the view (a menu backdrop) that
  // would hide the gun camera's picture: off while the view is open.
  std::vector<Ref<GameObject>> hideWhileOpen;
  bool isFirstTime = true;
  int weaponIndexEquiped = 0;
  int weaponSpriteIndexEquiped = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- rewards of the videos of the view and its workshop (ShopRewards) ----
  // "Guns": BuyThisGunWithAds() on the gun on show.
  void GunsRewarded() override;
  bool UpgradeTarget(int& weaponType, int& gunId, UpgradeType& tab) const override;
  void UpgradesRewarded() override;

  void EnableWeaponPanel(int panelId);
  void EnableWeaponPanel(int panelId, bool LoadSelectedWeapon);
  void WeaponPanal(int panalNumber, bool LoadSelectedWeapon);
  void ShowWeapon(int panalNumber, int gunId);
  void WeaponArrow(int indexer);
  void ChangeBtnSprite(int btnIndex);
  void DisableBtnSprite();
  void EquipWeapon();
  void SetWeaponType();
  void Init() { SetWeaponType(); }
  void SetWeaponStats(int weaponType, int weaponId);
  void SetBrownBars(int weaponType, int weaponId, bool changeUpgrade);
  std::vector<float> GetStateValue(int weaponType, int weaponId, bool animateUpgrade);
  // The same without the upgrades of one type (the workshop's preview base).
  std::vector<float> GetStateValue(int weaponType, int weaponId, int ignoreEffectofType, bool animateUpgrade);
  static std::vector<float> CopyData(const std::vector<float>& source);
  void OnClickUpgradeBtn();
  void BuyThisGun();
  void YesConfirm();
  void BuyThisGunAds();
  void gunDefaultposition();
  void DisAbleUnclickableImage();
  void gotoNextLevel();
  void OnStartWeaponEnable() {}

  // Scene wiring of the view's own controls: back from the workshop to the
  // gun browsing, the confirmation panel's "no", the not-enough-cash "ok".
  void CloseUpgrades();
  void NoConfirm();
  void CloseNotEnoughCash();
  // Next and previous gun of the category on show (the arrows' actions).
  void NextGun();
  void PreviousGun();
  // The category on show, or -1.
  int CurrentCategory() const;
  // The record of gun (t, g), or null.
  const Weapon* GunRecord(int t, int g) const;
  // Writes the cash label from the store.
  void RefreshCash();

  static void Reflect(TypeBuilder<SelectingWeapons>& t);

 private:
  std::vector<float> StateValue(int weaponType, int weaponId, int ignoreType, bool animateUpgrade);
  void ModeSetUp(bool firstSetUp);
  Routine HideUnclickable();
  // A stored category number the catalogue does not have (edited save data)
  // falls back to a category that exists.
  int CheckedCategory(int panelId) const;
};

}  // namespace sniper
