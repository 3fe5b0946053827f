/*
 * Turns the save data of the selected gun into changes on the weapon object it is given.
 * SetUpgrades looks up the equipped item of each upgrade type once, fits the parts, adds the
 * statistics and finally handles paint and glow. Every statistic is added to the weapon's present
 * value, so a second call on the same weapon would add the changes again. It must run before the
 * weapon's Start, which clamps the ammunition, records the silent state and hands the shot sound
 * to the audio source. Unusable stored values are logged and replaced by a fallback.
 */
#include "combat/UpgradeApplication.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "combat/WeaponBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshEffect.h"
#include "platform/render/Renderer.h"
#include "save/PrefKey.h"
#include "save/PrefsManager.h"
#include "save/UpgradeTypes.h"

namespace sniper {

namespace {

// valueForGun truncated towards zero. The store may hold anything a hand edit
// put there: NaN counts as no change and huge values stop at the int limits.
int GunChange(float value) {
  // Infinities also fail this test, so they count as no change instead of stopping at a limit.
  if (!std::isfinite(value)) return 0;
  // The int maximum becomes 2147483648 as a float, one more than an int holds, so the comparison
  // must include equality to keep the cast below defined.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  // The cast drops the fraction: 2.9 gives 2, -2.9 gives -2 and 0.9 gives no change.
  return static_cast<int>(value);
}

// Accepts null because glow objects are optional. With refresh set, the glow is also rebuilt after
// the object is switched on, which is needed when the materials under it have just been replaced.
void Activate(GameObject* go, bool refresh) {
  if (!go) return;
  go->SetActive(true);
  if (!refresh) return;
  if (MeshEffect* effect = go->GetComponent<MeshEffect>()) {
    effect->RefreshMeshWithoutParticles();
    effect->RefreshColor();
  }
}

void Deactivate(GameObject* go) {
  if (go) go->SetActive(false);
}

std::string GunName(const WeaponBehavior& w, int t, int g) {
  return Str("'", w.name(), "' (gun ", t, "_", g, ")");
}

}  // namespace

void UpgradeApplication::SetUpgrades(WeaponBehavior& w) {
  const int t = PrefsManager::GetSelectedWeaponType();
  const int g = PrefsManager::GetSelectedWeaponId();
  int skin = PrefsManager::GetWeaponSkinNumber();
  const int glow = PrefsManager::GetUseWeaponMeshEffect();

  // Indexed by upgrade type, and shared by the parts loop and the statistics loop so that both
  // start from the same stored choice.
  std::array<int, kUpgradeTypeCount> sel{};
  for (int u = 0; u < kUpgradeTypeCount; ++u)
    sel[u] = PrefsManager::GetSelectedUpgradeTypeOfSelectedWeapon(t, g, static_cast<UpgradeType>(u));

  // Visible parts. Only the equipped item is switched on; the slot's other
  // items keep whatever state the weapon template gives them.
  for (size_t e = 0; e < w.upgrades.size(); ++e) {
    const UpgradesOfWeaponfromPrefs& slot = w.upgrades[e];
    const int u = static_cast<int>(slot.upgradeType);
    // The type comes from template data and is about to index sel, so it has to be checked first.
    if (u < 0 || u >= kUpgradeTypeCount) {
      Log::Error(Str("SetUpgrades on ", GunName(w, t, g), ": upgrades[", e, "] has upgrade type ", u,
                     ", outside 0..", kUpgradeTypeCount - 1, "; slot skipped"));
      continue;
    }
    // A copy, so the fallback below changes the fitted part while sel keeps the stored number for
    // the statistics loop.
    int k = sel[u];
    if (k < 0 || k >= static_cast<int>(slot.item.size())) {
      // A stored item this model does not carry (another build's save data):
      // the built-in part is fitted instead.
      Log::Error(Str("SetUpgrades on ", GunName(w, t, g), ": equipped ", UpgradeTypeName(slot.upgradeType),
                     " item ", k, " is outside upgrades[", e, "].item (", slot.item.size(),
                     " entries); fitting item 0"));
      k = 0;
    }
    // The range is tested again because a slot may have no items at all: k is then 0, the size is
    // 0 and part becomes null.
    GameObject* part = k < static_cast<int>(slot.item.size()) ? slot.item[k].Get() : nullptr;
    if (part) part->SetActive(true);

    // Sound and flash depend on the silencer slot alone; the other slots are finished once their
    // part is visible.
    if (slot.upgradeType != UpgradeType::Silencer_2) continue;
    GameObject* flash = w.muzzleFlash ? w.muzzleFlash->gameObject() : nullptr;
    // The part's object name decides, not its item number, so renaming the part in a template
    // would bring back the loud shot.
    if (part && part->name() == kSilencerPartName) {
      w.silentShots = true;
      w.fireSnd = w.SilencedFire;
      Deactivate(flash);
    } else {
      if (w.orignalFire) w.fireSnd = w.orignalFire;
      else Log::Warning(Str("SetUpgrades on ", GunName(w, t, g), ": orignalFire is not set; the shot sound is kept"));
      if (part && part->name() == kMuzzleBrakePartName) Deactivate(flash);
    }
  }

  // Statistic changes of the item equipped in each slot.
  bool magazineChanged = false;
  // Walks the upgrade types, not the weapon's slots, so an item counts even when the model has no
  // part for it.
  for (int u = 0; u < kUpgradeTypeCount; ++u) {
    const std::vector<Stats> stats =
        PrefsManager::GetStatsOfSelectedWeaponUpgrade(t, g, static_cast<UpgradeType>(u), sel[u]);
    for (const Stats& s : stats) {
      const int v = GunChange(s.valueForGun);
      switch (s.stat) {
        case Stat::Damage:
          w.damage = SaturatingAdd(w.damage, v);
          break;
        case Stat::FireRate:
          // This statistic enlarges the magazine; bulletsToReload grows with it
          // so that a magazine weapon keeps reloading whole magazines.
          w.bulletsPerClip = SaturatingAdd(w.bulletsPerClip, v);
          w.bulletsToReload = SaturatingAdd(w.bulletsToReload, v);
          w.bulletsLeft = SaturatingAdd(w.bulletsLeft, v);
          // Latched per change and not by the total: +5 and -5 still count as a change, while a
          // lone 0.4, truncated to 0, does not.
          magazineChanged = magazineChanged || v != 0;
          break;
        case Stat::Range:
          w.range += static_cast<float>(v);
          break;
        case Stat::Accuracy:
          break;
      }
      Log::Info(Str(StatName(s.stat), "ValueToAddIs", v));
    }
  }
  // For example, a magazine of 5 with a change of -8 arrives here as -3 and is raised to 1.
  if (magazineChanged && w.bulletsPerClip < 1) {
    // A shrinking magazine item on a small magazine would leave a gun that can never fire.
    Log::Warning(Str("SetUpgrades on ", GunName(w, t, g), ": the magazine changes leave ", w.bulletsPerClip,
                     " bullets per magazine; keeping 1"));
    w.bulletsPerClip = 1;
  }
  if (magazineChanged) {
    // Only the lower bound is kept here; Start later limits these values to the magazine size.
    w.bulletsToReload = std::max(w.bulletsToReload, 0);
    w.bulletsLeft = std::max(w.bulletsLeft, 0);
  }

  Log::Info(Str("skinNumber = ", skin));
  // Skin 0 means the gun's own paint. The range tests must come before the lookup, and an empty
  // entry is treated like a number out of range.
  if (skin != 0 && (skin < 0 || skin >= static_cast<int>(w.SkinMaterials.size()) || !w.SkinMaterials[skin])) {
    Log::Error(Str("SetUpgrades on ", GunName(w, t, g), ": stored WeaponSkinNumber ", skin,
                   " names no material of SkinMaterials (", w.SkinMaterials.size(),
                   " entries); the gun keeps its own paint"));
    // Falling back to 0 leads to the last branch below, so the stored glow still applies on the
    // gun's own paint.
    skin = 0;
  }

  if (skin != 0) {
    const std::shared_ptr<Material>& paint = w.SkinMaterials[skin];
    // Replaces the renderer's whole material list with the single paint, which the renderers
    // share.
    for (const Ref<Renderer>& r : w.SkinRenderers)
      if (Renderer* renderer = r) renderer->SetMaterials({paint});
    if (!w.otherWeaponPaints.empty()) {
      Log::Info("other renderers exist, changing them");
      // These renderers do not take the skin but get their own listed materials. Their glow goes
      // off here and returns below only if the glow flag is set.
      for (const OtherWeaponPaint& other : w.otherWeaponPaints) {
        if (Renderer* renderer = other.renderer) renderer->SetMaterials(other.OriginalMaterial);
        Deactivate(other.MeshEffect);
      }
    }
    if (Renderer* bullet = w.ActionBullet.BulletRenderer) {
      if (WeaponHolder* inventory = WeaponHolder::Current()) bullet->SetMaterials(inventory->BulletMaterials());
      else Log::Warning(Str("SetUpgrades on ", GunName(w, t, g), ": no inventory; the bullet keeps its materials"));
    }
    Deactivate(w.ActionBullet.MeshEffect);
    if (glow != 0) {
      Log::Info("Use Mesh Effects = true");
      for (const Ref<GameObject>& effect : w.MeshEffects) Activate(effect, true);
      for (const OtherWeaponPaint& other : w.otherWeaponPaints) Activate(other.MeshEffect, true);
      Activate(w.ActionBullet.MeshEffect, true);
    }
  } else if (glow != 0) {
    Log::Info("Use Mesh Effects = true");
    // The materials were not touched in this branch, so the effects are switched on without a
    // rebuild.
    for (const Ref<GameObject>& effect : w.MeshEffects) Activate(effect, false);
    for (const OtherWeaponPaint& other : w.otherWeaponPaints) Activate(other.MeshEffect, false);
    Activate(w.ActionBullet.MeshEffect, false);
  }
}

}  // namespace sniper
