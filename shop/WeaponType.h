#pragma once
// The component on every gun model of the menu weapon view: which gun it is
// (its place in the catalogue), what it costs, which upgrade parts and paint
// renderers hang on the model; it performs the purchase with cash, the unlock
// after a rewarded video and the equip that tells the game which gun to hand
// the player, and decides the equip, equipped and continue buttons.
//
// `Instence` is the gun model activated last: the gun on show, on which every
// shop action works.
#include <memory>
#include <string>
#include <vector>

#include "combat/WeaponBehavior.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Material;
class Renderer;
class Texture;

// One paint: the materials of the body renderers and the glow objects shown with it.
struct WeaponPaint {
  std::vector<std::shared_ptr<Material>> PaintMaterial;  // one list for every body renderer
  Ref<GameObject> weaponBodyEffect;
  Ref<GameObject> weaponBody2Effect;
  Ref<GameObject> weaponBody3Effect;
  Ref<GameObject> weaponBody4Effect;
  Ref<GameObject> weaponBody5Effect;
  Ref<GameObject> bulletEffect;
  static void ReflectStruct(TypeBuilder<WeaponPaint>& t);
};

class WeaponType : public Behaviour {
 public:
  static inline Ref<WeaponType> Instence;

  int _weaponType = 0;             // category index; set from the catalogue position
  int WeaponId = 0;                // gun index in the category; set the same way
  int weaponIndexInGamePlay = 0;   // position in the player's in-game weapon list
  int PriceOfWeapon = 0;           // cash charged; 0 marks a free gun

  // Upgrade parts on the model, indexed by upgrade item id, and their rest
  // local positions (recorded at creation; the slide-in animations end there).
  std::vector<Ref<GameObject>> LaserLights, Butt, Silencer, Magzines, Scope;
  std::vector<Vec3> LaserLightsPos, ButtPos, SilencerPos, MagzinesPos, ScopePos;

  std::vector<Ref<Renderer>> weaponRendrer;  // body renderers a paint recolours
  Ref<Renderer> bulletRendrer;
  std::vector<WeaponPaint> weaponPaint;      // one per paint item id
  std::vector<OtherWeaponPaint> otherWeaponPaints;
  std::vector<std::shared_ptr<Texture>> ButtTextures, ButtTexturesSpec, ButtTexturesNormal;  // by paint id
  std::vector<std::shared_ptr<Material>> ButtMaterails;  // may be empty
  Ref<GameObject> WeaponBuyBtn;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Stores this gun as the one the game hands the player, then equipedWeapon().
  void Equip();
  // Equip button, or equipped marker and continue button.
  void equipedWeapon();
  // Cash test: the confirmation panel or the not-enough-cash panel.
  void onClickBuyWeapon();
  // Pays and unlocks, in one store transaction.
  void onClickYesConfirm();
  void onClickNoConfirm();
  // Unlocks without paying (reward of a watched video).
  void BuyThisGunWithAds();
  void CheckIfWeaponIsLocked();

  // Whether the stored equipped gun is this one (category and index both).
  bool IsEquipped() const;
  bool IsOwned() const;

  static void Reflect(TypeBuilder<WeaponType>& t);
};

}  // namespace sniper
