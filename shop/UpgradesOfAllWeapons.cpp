/*
 * Changes the look of the gun on show while upgrades are tried, and switches the workshop's
 * panels, tabs and statistic bars. The part methods go through Fit, which empties a slot, shows
 * one part and may slide it in. Their two-argument forms do the fitting; the one-argument forms,
 * registered by name in Reflect, ask for the slide and schedule the particle effect and sound. The
 * gun is looked up through WeaponType::Instence at each call, and without one the model stays as
 * it is. Nothing here charges or equips: these methods only display.
 */
#include "shop/UpgradesOfAllWeapons.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/services/AdService.h"
#include "platform/services/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/SelectingWeapons.h"
#include "shop/ShopPopup.h"
#include "shop/WeaponType.h"
#include "shop/WeaponUpgrades.h"

namespace sniper {

namespace {

void SetActive(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}

const Color kTabSelected{0.2f, 0.85f, 0.3f, 1.0f};

// Shows the effect object and has its glow cover the meshes as they are now.
void DriveEffect(GameObject* go) {
  if (!go) return;
  go->SetActive(true);
  if (MeshEffect* effect = go->GetComponent<MeshEffect>()) {
    effect->RefreshMeshWithoutParticles();
    effect->RefreshColor();
  }
}

// The cast drops the const that GunRecord returns. The methods below use the record only to reach
// its upgrades object and leave its fields unchanged.
SelectingWeapons::Weapon* CurrentRecord() {
  WeaponType* gun = WeaponType::Instence;
  SelectingWeapons* view = SelectingWeapons::instence;
  if (!gun || !view) return nullptr;
  return const_cast<SelectingWeapons::Weapon*>(view->GunRecord(gun->_weaponType, gun->WeaponId));
}

// Deactivates every part, activates `shown` (may be -1 for none) and, when
// animated, slides it in from `offset` along `axis` to `target`.
void Fit(std::vector<Ref<GameObject>>& parts, int shown, bool animate, int axis, float offset, float target,
         float time, float delay) {
  // Clearing the slot first keeps two parts from showing at once. It also makes -1 the way to
  // strip a slot, as item 0 does for lasers and silencers.
  for (const Ref<GameObject>& p : parts) SetActive(p, false);
  if (shown < 0 || shown >= static_cast<int>(parts.size())) return;
  GameObject* part = parts[shown];
  if (!part) return;
  part->SetActive(true);
  if (!animate) return;
  Transform* t = part->transform();
  Vec3 p = t->localPosition();
  // Only the sliding axis is overwritten; the other two keep the part's own placement. The part is
  // put at the offset at once and waits there until the delay has passed.
  p[axis] = offset;
  t->SetLocalPosition(p);
  // Axis 1 slides along Y and any other value along Z, so callers must pass 1 or 2 to match the
  // coordinate set above.
  TweenHandle h = axis == 1 ? Tween::MoveLocalY(part, target, time) : Tween::MoveLocalZ(part, target, time);
  h.SetDelay(delay).SetEase(EaseType::Linear).SetLoopOnce();
}

float Rest(const std::vector<Vec3>& positions, int i, int axis, GameObject* part) {
  // The recorded rest place comes first because a part still sliding reports a passing position,
  // which would be a wrong target. The live position serves only when the list has no entry for i,
  // and a missing part gives 0.
  if (i >= 0 && i < static_cast<int>(positions.size())) return positions[i][axis];
  return part ? part->transform()->localPosition()[axis] : 0.0f;
}

// An item number that names no part of the model (edited save data, or a
// catalogue with more items than parts): logged, nothing fitted.
bool InRange(const char* what, int n, const std::vector<Ref<GameObject>>& parts) {
  // The answer does not depend on a gun being present; the gun only supplies the numbers for the
  // log.
  if (n >= 0 && n < static_cast<int>(parts.size())) return true;
  if (WeaponType* gun = WeaponType::Instence)
    Log::Error(Str("Workshop: gun ", gun->_weaponType, "_", gun->WeaponId, " has no ", what, " part ", n, " (",
                   parts.size(), " parts)"));
  return false;
}

}  // namespace

// Publishes the object first, as the tabs reach the workshop through `instance`. An empty tab list
// or a first tab without an image just leaves the colours alone.
void UpgradesOfAllWeapons::Awake() {
  instance = this;
  if (!AllUpgradesBtn.empty() && AllUpgradesBtn[0])
    if (Image* img = AllUpgradesBtn[0]->GetComponent<Image>()) img->color = kTabSelected;
}

// Collects direct children only, in sibling order. That order gives panel numbers their meaning:
// callers take entry u as the panel of type u, so reordering the children in the scene changes
// which panel opens.
std::vector<Transform*> UpgradesOfAllWeapons::GetChilds(Transform* parent) {
  std::vector<Transform*> out;
  if (!parent) return out;
  for (Transform* c = parent->firstChild(); c; c = c->nextSibling()) out.push_back(c);
  return out;
}

void UpgradesOfAllWeapons::LaserOfWeapon(int n, bool tweener) {
  WeaponType* gun = WeaponType::Instence;
  if (!gun) return;
  // Item 0 means no laser, so the slot is emptied and entry 0 of the list is never shown from
  // here. A number outside the list is logged below and leaves the present laser in place.
  if (n == 0) {
    Fit(gun->LaserLights, -1, false, 2, 0, 0, 0, 0);
    return;
  }
  if (!InRange("laser", n, gun->LaserLights)) return;
  Fit(gun->LaserLights, n, tweener, 2, kFrontOffsetZ, Rest(gun->LaserLightsPos, n, 2, gun->LaserLights[n]), kSlideTime,
      kSlideDelay);
}

void UpgradesOfAllWeapons::ButtsOfWeapon(int n, bool tweener) {
  WeaponType* gun = WeaponType::Instence;
  if (!gun) return;
  if (gun->Butt.empty()) return;
  // Unlike the laser, entry 0 is a real butt and the fallback, so the gun is not left without one:
  // item 7 on a gun with four butts is logged and shows butt 0. The test for an empty list above
  // keeps that fallback from reading past the end.
  if (!InRange("butt", n, gun->Butt)) n = 0;
  Fit(gun->Butt, n, tweener, 2, kBackOffsetZ, Rest(gun->ButtPos, n, 2, gun->Butt[n]), kSlideTime, kSlideDelay);
}

void UpgradesOfAllWeapons::SilencerOfWeapon(int n, bool tweener) {
  WeaponType* gun = WeaponType::Instence;
  if (!gun) return;
  // Follows the laser's rule: 0 strips the slot, and an unknown number changes nothing.
  if (n == 0) {
    Fit(gun->Silencer, -1, false, 2, 0, 0, 0, 0);
    return;
  }
  if (!InRange("silencer", n, gun->Silencer)) return;
  Fit(gun->Silencer, n, tweener, 2, kFrontOffsetZ, Rest(gun->SilencerPos, n, 2, gun->Silencer[n]), kSlideTime,
      kSlideDelay);
}

void UpgradesOfAllWeapons::ClipOfWeapon(int n, bool anim) {
  WeaponType* gun = WeaponType::Instence;
  if (!gun) return;
  // A gun without magazines is normal for item 0 and passes silently; any other item on such a gun
  // is logged by the range test.
  if (n == 0 && gun->Magzines.empty()) return;
  // Items 0 and 1 therefore show the same model, while item 2 shows magazine 2. The range test
  // must use the mapped number, since that is the one used as index.
  const int shown = n == 0 ? 1 : n;  // the built-in magazine is modelled as magazine 1
  if (!InRange("magazine", shown, gun->Magzines)) return;
  // Magazines slide along Y, the other parts along Z, so the rest position is read from axis 1
  // too.
  Fit(gun->Magzines, shown, anim, 1, kMagazineOffsetY, Rest(gun->MagzinesPos, shown, 1, gun->Magzines[shown]),
      kClipTime, kClipDelay);
}

void UpgradesOfAllWeapons::ScopeOfWeapon(int n, bool tweener) {
  WeaponType* gun = WeaponType::Instence;
  if (!gun || gun->Scope.empty()) return;
  // Scopes fall back to entry 0 as butts do, and an empty list has already returned.
  if (!InRange("scope", n, gun->Scope)) n = 0;
  Fit(gun->Scope, n, tweener, 2, kFrontOffsetZ, Rest(gun->ScopePos, n, 2, gun->Scope[n]), kSlideTime, kSlideDelay);
}

void UpgradesOfAllWeapons::LaserOfWeapon(int n) {
  LaserOfWeapon(n, true);
  // Removing the laser gets no effect. The string must stay the name under which Reflect registers
  // the method.
  if (n != 0) Invoke("enableParticle", kSlideParticle);
}

void UpgradesOfAllWeapons::ButtsOfWeapon(int n) {
  WeaponType* gun = WeaponType::Instence;
  // A valid item above 0 skips the recorded rest place. Item 0, a number outside the list and an
  // empty entry take the two-argument form, with its log and its fallback to butt 0.
  if (gun && n != 0 && n > 0 && n < static_cast<int>(gun->Butt.size()) && gun->Butt[n]) {
    // This form slides to where the butt stands now (its rest place unless a
    // slide is still running on it).
    const float z = gun->Butt[n]->transform()->localPosition().z;
    // z has to be read before this call, because Fit moves the butt to kBackOffsetZ first; read
    // later, it would make the slide end where it starts.
    Fit(gun->Butt, n, true, 2, kBackOffsetZ, z, kSlideTime, kSlideDelay);
  } else {
    ButtsOfWeapon(n, true);
  }
  if (n != 0) Invoke("enableParticle", kSlideParticle);
}

void UpgradesOfAllWeapons::SilencerOfWeapon(int n) {
  SilencerOfWeapon(n, true);
  if (n != 0) Invoke("enableParticle", kSlideParticle);
}

void UpgradesOfAllWeapons::ClipOfWeapon(int n) {
  ClipOfWeapon(n, true);
  // Plays for item 0 as well, since that still fits a visible magazine. The scope below does the
  // same for its entry 0.
  Invoke("enableParticle", kClipParticle);
}

void UpgradesOfAllWeapons::ScopeOfWeapon(int n) {
  ScopeOfWeapon(n, true);
  Invoke("enableParticle", kSlideParticle);
}

void UpgradesOfAllWeapons::PaintOfWeapon(int n) {
  Log::Info(Str("PaintOfWeapon _", n));
  WeaponType* gun = WeaponType::Instence;
  if (!gun) return;
  // Tested before anything is touched, so an unknown paint leaves the present one whole.
  if (n < 0 || n >= static_cast<int>(gun->weaponPaint.size())) {
    Log::Error(Str("Workshop: gun ", gun->_weaponType, "_", gun->WeaponId, " has no paint ", n, " (",
                   gun->weaponPaint.size(), " paints)"));
    return;
  }
  const WeaponPaint& paint = gun->weaponPaint[n];
  for (const Ref<Renderer>& r : gun->weaponRendrer)
    if (Renderer* renderer = r) renderer->SetMaterials(paint.PaintMaterial);
  // These separate pieces return to their own materials whatever the paint; only their glow can
  // come back, further down.
  for (const OtherWeaponPaint& other : gun->otherWeaponPaints) {
    if (Renderer* renderer = other.renderer) renderer->SetMaterials(other.OriginalMaterial);
    SetActive(other.MeshEffect, false);
  }
  // No record is kept of the paint shown before, so the effects of all paints are switched off,
  // not just one set.
  for (const WeaponPaint& p : gun->weaponPaint)
    for (GameObject* effect : {p.weaponBodyEffect.Get(), p.weaponBody2Effect.Get(), p.weaponBody3Effect.Get(),
                               p.weaponBody4Effect.Get(), p.weaponBody5Effect.Get(), p.bulletEffect.Get()})
      SetActive(effect, false);
  // "WeaponSkinNumber" and "UseWeaponMeshEffect" are written when a gun or a
  // paint is equipped (ShopLedger), not here: showing a paint, or browsing
  // another gun, must not repaint the gun the mission hands out.
  if (Renderer* bullet = gun->bulletRendrer)
    if (SelectingWeapons* view = SelectingWeapons::instence) bullet->SetMaterials(view->defaultBulletMatrial);
  // The glow of the separate pieces depends on the body effect: a paint without one leaves them
  // dark. This must follow the switching off above, or the new effects would be lost.
  if (GameObject* body = paint.weaponBodyEffect) {
    DriveEffect(body);
    for (const OtherWeaponPaint& other : gun->otherWeaponPaints) DriveEffect(other.MeshEffect);
  }
  for (GameObject* effect : {paint.weaponBody2Effect.Get(), paint.weaponBody3Effect.Get(),
                             paint.weaponBody4Effect.Get(), paint.weaponBody5Effect.Get(), paint.bulletEffect.Get()})
    DriveEffect(effect);
  // The paint number doubles as the index into the butt's texture lists.
  if (!gun->ButtMaterails.empty()) ButtPaint(n);
}

void UpgradesOfAllWeapons::ButtPaint(int n) {
  WeaponType* gun = WeaponType::Instence;
  if (!gun) return;
  auto texture = [n](const std::vector<std::shared_ptr<Texture>>& list) {
    // The three lists may differ in length. A list too short for this paint yields null, so the
    // previous paint's texture is not kept.
    return n >= 0 && n < static_cast<int>(list.size()) ? list[n] : nullptr;
  };
  for (size_t i = 0; i < gun->ButtMaterails.size(); ++i) {
    Material* m = gun->ButtMaterails[i].get();
    if (!m) continue;
    m->SetTexture("_MainTex", texture(gun->ButtTextures));
    m->SetTexture("_MetallicGlossMap", texture(gun->ButtTexturesSpec));
    m->SetTexture("_BumpMap", texture(gun->ButtTexturesNormal));
    // With three materials, paint 0 tints the first white and the other two black, while paint 2
    // tints all three white.
    m->SetColor("_Color", n != 0 || i == 0 ? Color::White() : Color(0, 0, 0, 1));
  }
}

// The case numbers are UpgradeType values, such as Laser_0, Magazine_3 and Paint_5, and must
// follow that enum. Passing false selects the forms without slide or particles: ShowPart(3, 0)
// puts magazine 1 in place at once.
void UpgradesOfAllWeapons::ShowPart(int u, int k) {
  switch (u) {
    case 0: LaserOfWeapon(k, false); break;
    case 1: ButtsOfWeapon(k, false); break;
    case 2: SilencerOfWeapon(k, false); break;
    case 3: ClipOfWeapon(k, false); break;
    case 4: ScopeOfWeapon(k, false); break;
    case 5: PaintOfWeapon(k); break;
    default: Log::Error(Str("Workshop: no upgrade type ", u)); break;
  }
}

void UpgradesOfAllWeapons::enableParticle() {
  if (GameObject* fx = particleOnEquipUpgrade) {
    // Activated before Play, so the particle system starts on an active object. The sound below
    // does not depend on the effect object being set.
    fx->SetActive(true);
    if (ParticleSystem* ps = fx->GetComponent<ParticleSystem>()) ps->Play();
  }
  if (AudioSource* source = gameObject()->GetComponent<AudioSource>()) {
    if (particleAttachSound) source->PlayOneShot(particleAttachSound);
  }
}

void UpgradesOfAllWeapons::EnableGreenImagesOfStats(bool state) {
  SelectingWeapons* view = SelectingWeapons::instence;
  if (!view) return;
  for (const SelectingWeapons::StateData& row : view->weaponStats.stateData) {
    // Preview and filled bar take opposite states, so a row with both images shows one at a time.
    if (Image* preview = row.upgradeDisplayerState) preview->gameObject()->SetActive(state);
    if (Image* bar = row.FilledState) bar->gameObject()->SetActive(!state);
  }
}

void UpgradesOfAllWeapons::InsertValuesInUpgradesWithOutEnablingThem() {
  SelectingWeapons* view = SelectingWeapons::instence;
  WeaponType* gun = WeaponType::Instence;
  if (!view || !gun) return;
  // Leaves only the container of this gun's category on; the panels inside it would stay hidden
  // otherwise.
  for (int i = 0; i < static_cast<int>(view->_AllWeapons.size()); ++i)
    SetActive(view->_AllWeapons[i].UpgradeContainer, i == gun->_weaponType);
  if (SelectingWeapons::Weapon* record = CurrentRecord())
    if (GameObject* upgrades = record->upgrades) {
      upgrades->SetActive(true);
      std::vector<Transform*> panels = GetChilds(upgrades->transform());
      // Opens on the magazine panel, the type whose tab also moves the camera when activated.
      for (size_t i = 0; i < panels.size(); ++i)
        panels[i]->gameObject()->SetActive(i == static_cast<size_t>(UpgradeType::Magazine_3));
    }
  EnableGreenImagesOfStats(true);
  if (WeaponUpgrades* item = WeaponUpgrades::instance) item->SetGreenBars(false);
}

void UpgradesOfAllWeapons::CurrentWeaponUpGradesPanel() {
  SelectingWeapons* view = SelectingWeapons::instence;
  if (!view) return;
  for (SelectingWeapons::Weapons& cat : view->_AllWeapons) {
    SetActive(cat.UpgradeContainer, false);
    // The category is found by its visible gun container, not by the current gun, so this works
    // without a WeaponType. A container under an inactive parent counts as hidden.
    if (cat.WeaponContainer && cat.WeaponContainer->activeInHierarchy()) SetActive(cat.UpgradeContainer, true);
  }
}

void UpgradesOfAllWeapons::UpgradePanalSelection(int n) {
  if (SelectingWeapons::Weapon* record = CurrentRecord())
    if (GameObject* upgrades = record->upgrades) {
      std::vector<Transform*> panels = GetChilds(upgrades->transform());
      for (Transform* p : panels) p->gameObject()->SetActive(false);
      // A number outside the list, such as -1, leaves every panel closed and, in the loop below,
      // every tab white. The tabs are coloured even when no gun record is found.
      if (n >= 0 && n < static_cast<int>(panels.size())) panels[n]->gameObject()->SetActive(true);
    }
  for (int i = 0; i < static_cast<int>(AllUpgradesBtn.size()); ++i)
    if (GameObject* tab = AllUpgradesBtn[i])
      if (Image* img = tab->GetComponent<Image>()) img->color = i == n ? kTabSelected : Color::White();
}

void UpgradesOfAllWeapons::buyUpgradeWithAds() {
  AdService* ads = AdService::Instance();
  // Without the service the player still gets a message, and the log names the cause. Nothing is
  // unlocked in this method; it only requests the video.
  if (!ads) {
    Log::Error("UpgradesOfAllWeapons: no AdsManager in the loaded scenes; the upgrade video cannot be shown");
    ShopPopup::VideoNotAvailable();
    return;
  }
  ads->ShowRewardedAd("Upgrades", 0);
}

void UpgradesOfAllWeapons::backBtnFromWeaponUpgrades() {
  SelectingWeapons* view = SelectingWeapons::instence;
  WeaponType* gun = WeaponType::Instence;
  if (!view || !gun) return;
  const int t = gun->_weaponType;
  const int g = gun->WeaponId;
  // Index of the last gun, for the arrows below. With five guns it is 4: gun 0 gets only the right
  // arrow, gun 4 only the left, gun 2 both. An unknown category gives 0, which hides the right
  // arrow.
  const int last = t >= 0 && t < static_cast<int>(view->_AllWeapons.size())
                       ? static_cast<int>(view->_AllWeapons[t].weapon.size()) - 1
                       : 0;
  SetActive(view->LeftArrow, g > 0);
  SetActive(view->RightArrow, g < last);
  EnableGreenImagesOfStats(false);
  if (SelectingWeapons::Weapon* record = CurrentRecord())
    if (GameObject* upgrades = record->upgrades) {
      upgrades->SetActive(false);
      if (Transform* first = upgrades->transform()->firstChild()) first->gameObject()->SetActive(false);
    }
  gun->equipedWeapon();
  view->SetBrownBars(t, g, false);
  // Only the destination is set, so the camera glides home instead of jumping.
  view->cameraDestinationPosition = SelectingWeapons::kCameraHomePosition;
  view->cameraDestinationRotation = SelectingWeapons::kCameraHomeRotation;
  view->cameraDestinationrotation = Quaternion::Euler(view->cameraDestinationRotation);
}

void UpgradesOfAllWeapons::Reflect(TypeBuilder<UpgradesOfAllWeapons>& t) {
  SNIPER_FIELDS(t, UpgradesOfAllWeapons,
                AllUpgradesBtn, btnBuy, btnEquip, btnEquiped, PriceOfWeaponUpgrade, BuyUpgradeWithAdsButton,
                popupBuyUpgrade, btnBuyPopup, btnCloseBuyPopup, particleOnEquipUpgrade, particleAttachSound);
  // Five part methods have two overloads, so each needs a cast to pick the one-argument form; the
  // bare name would be ambiguous.
  t.Method("LaserOfWeapon", static_cast<void (UpgradesOfAllWeapons::*)(int)>(&UpgradesOfAllWeapons::LaserOfWeapon))
      .Method("ButtsOfWeapon", static_cast<void (UpgradesOfAllWeapons::*)(int)>(&UpgradesOfAllWeapons::ButtsOfWeapon))
      .Method("SilencerOfWeapon",
              static_cast<void (UpgradesOfAllWeapons::*)(int)>(&UpgradesOfAllWeapons::SilencerOfWeapon))
      .Method("ClipOfWeapon", static_cast<void (UpgradesOfAllWeapons::*)(int)>(&UpgradesOfAllWeapons::ClipOfWeapon))
      .Method("ScopeOfWeapon", static_cast<void (UpgradesOfAllWeapons::*)(int)>(&UpgradesOfAllWeapons::ScopeOfWeapon))
      .Method("PaintOfWeapon", &UpgradesOfAllWeapons::PaintOfWeapon)
      .Method("ButtPaint", &UpgradesOfAllWeapons::ButtPaint)
      .Method("enableParticle", &UpgradesOfAllWeapons::enableParticle)
      .Method("EnableGreenImagesOfStats", &UpgradesOfAllWeapons::EnableGreenImagesOfStats)
      .Method("InsertValuesInUpgradesWithOutEnablingThem", &UpgradesOfAllWeapons::InsertValuesInUpgradesWithOutEnablingThem)
      .Method("CurrentWeaponUpGradesPanel", &UpgradesOfAllWeapons::CurrentWeaponUpGradesPanel)
      .Method("UpgradePanalSelection", &UpgradesOfAllWeapons::UpgradePanalSelection)
      .Method("buyUpgradeWithAds", &UpgradesOfAllWeapons::buyUpgradeWithAds)
      .Method("backBtnFromWeaponUpgrades", &UpgradesOfAllWeapons::backBtnFromWeaponUpgrades);
}
SNIPER_COMPONENT(UpgradesOfAllWeapons)

}  // namespace sniper
