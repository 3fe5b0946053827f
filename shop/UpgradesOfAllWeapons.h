#pragma once
// The upgrade workshop of the menu weapon view (on the same object as
// SelectingWeapons): one tab per upgrade type, the gun camera framing the part
// being chosen, the chosen part slid onto the model with a tween, paints with
// their materials and glow, and the switch between the stat bars and the
// preview bars. The gun upgraded is always WeaponType::Instence.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;
class Button;
class Text;
class Transform;

class UpgradesOfAllWeapons : public Behaviour {
 public:
  static inline Ref<UpgradesOfAllWeapons> instance;

  std::vector<Ref<GameObject>> AllUpgradesBtn;  // tab buttons, UpgradeType order
  Ref<Button> btnBuy;
  Ref<Button> btnEquip;
  Ref<GameObject> btnEquiped;
  Ref<Text> PriceOfWeaponUpgrade;
  Ref<GameObject> BuyUpgradeWithAdsButton;
  Ref<GameObject> popupBuyUpgrade;
  Ref<Button> btnBuyPopup, btnCloseBuyPopup;
  Ref<GameObject> particleOnEquipUpgrade;
  std::shared_ptr<AudioClip> particleAttachSound;

  // Slide-in of the parts: offset along one local axis, then a tween back.
  static constexpr float kFrontOffsetZ = 4.1f;     // laser, silencer, scope start in front
  static constexpr float kBackOffsetZ = -4.1f;     // butts start behind
  static constexpr float kMagazineOffsetY = -0.4f; // magazines start below
  static constexpr float kSlideTime = 0.4f, kSlideDelay = 0.1f, kSlideParticle = 0.5f;
  static constexpr float kClipTime = 0.2f, kClipDelay = 0.15f, kClipParticle = 0.3f;

  void Awake() override;

  static std::vector<Transform*> GetChilds(Transform* parent);

  void LaserOfWeapon(int _laserNumber, bool tweener);
  void ButtsOfWeapon(int _buttNumber, bool tweener);
  void SilencerOfWeapon(int _silencerNumber, bool tweener);
  void ClipOfWeapon(int _weaponNumberInArry, bool anim);
  void ScopeOfWeapon(int _scopeNumber, bool tweener);
  // Item buttons: always animated, then the fitting particle.
  void LaserOfWeapon(int _laserNumber);
  void ButtsOfWeapon(int _buttNumber);
  void SilencerOfWeapon(int _silencerNumber);
  void ClipOfWeapon(int _weaponNumberInArry);
  void ScopeOfWeapon(int _scopeNumber);
  void PaintOfWeapon(int _skinNumber);
  void ButtPaint(int _changePaint);
  // Shows item k of type u without animation (the tab press), by type number.
  void ShowPart(int u, int k);

  void enableParticle();
  void EnableGreenImagesOfStats(bool state);
  void InsertValuesInUpgradesWithOutEnablingThem();
  void CurrentWeaponUpGradesPanel();
  void UpgradePanalSelection(int upgradePanalNumber);
  void buyUpgradeWithAds();
  void backBtnFromWeaponUpgrades();

  static void Reflect(TypeBuilder<UpgradesOfAllWeapons>& t);
};

}  // namespace sniper
