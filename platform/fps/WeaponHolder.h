#pragma once
// What a weapon needs of the inventory that holds it: the switch and
// off-hand-throw states it waits on or ends, the times it reports, and the
// shading, flash and shell settings the inventory keeps for every weapon.
// The game's inventory component implements it; the weapons and the level
// screens hold it through this class, never through the inventory's own.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sniper {

class Material;
class Transform;

class WeaponHolder : public Behaviour {
 public:
  // A weapon switch is in progress.
  virtual bool Switching() const = 0;
  // A selected grenade is being shown.
  virtual bool DisplayingGrenade() const = 0;
  // The weapon number of the selected grenade.
  virtual int GrenadeWeapon() const = 0;
  // An off-hand throw is under way; the weapon ends it when it cannot go on.
  virtual bool OffhandThrowActive() const = 0;
  virtual void SetOffhandThrowActive(bool active) = 0;
  // The off-hand grenade is being drawn; the weapon ends the draw at release.
  virtual bool PullGrenadeState() const = 0;
  virtual void SetPullGrenadeState(bool pulling) = 0;
  // Set by the weapon when the off-hand grenade left the hand.
  virtual void SetGrenadeThrownState(bool thrown) = 0;
  // The weapon's sprint pose switched at `time` (game time).
  virtual void SetSprintSwitchTime(float time) = 0;

  virtual Color ShadeColor() const = 0;             // weapon tint in shadow
  virtual Transform* SunLight() const = 0;          // the scene's sun, or null
  virtual Color WaterMuzzleFlashColor() const = 0;  // muzzle-flash tint under water
  // Seconds an ejected shell rides with the gun: while dead-zone aiming, in
  // slow motion, or otherwise.
  virtual float ShellParentTime(bool deadzoneAiming, bool slowMotion) const = 0;
  // The materials of the action camera's bullet when no upgrade sets them.
  virtual const std::vector<std::shared_ptr<Material>>& BulletMaterials() const = 0;

  // The inventory created last, or null.
  static WeaponHolder* Current() { return current_.Get(); }

 protected:
  static void SetCurrent(WeaponHolder* holder) { current_ = holder; }

 private:
  static inline Ref<WeaponHolder> current_;
};

}  // namespace sniper
