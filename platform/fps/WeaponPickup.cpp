/*
 * Offers the gun to a single shared handler when the player's collider enters its trigger, and
 * removes the gun if the handler accepts. A separate coroutine can destroy it after a delay,
 * whether or not anyone took it.
 */
#include "platform/fps/WeaponPickup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace sniper {

namespace {
// The local static is built on first use, so a handler can be installed at any point of start-up.
WeaponPickup::PickUpHandler& Handler() {
  static WeaponPickup::PickUpHandler handler;
  return handler;
}
}  // namespace

void WeaponPickup::SetPickUpHandler(PickUpHandler handler) { Handler() = std::move(handler); }

Routine WeaponPickup::DestroyWeapon(float waitTime) {
  co_await WaitForSeconds(waitTime);
  Object::Destroy(gameObject());
}

void WeaponPickup::StartDestroyWeapon(float waitTime) { StartCoroutine("DestroyWeapon", DestroyWeapon(waitTime)); }

void WeaponPickup::OnTriggerEnter(Collider* other) {
  if (pickedUp || !other || !Handler()) return;
  Transform* root = other->transform()->root();
  if (!root->gameObject()->CompareTag("Player")) return;
  // A refusal leaves the gun untouched, to be offered again on the next entry. After acceptance
  // pickedUp blocks further offers, which matters when removeOnUse is off and the gun stays.
  if (!Handler()(*this, *root->gameObject())) return;
  pickedUp = true;
  if (removeOnUse) Object::Destroy(gameObject());
}

void WeaponPickup::Reflect(TypeBuilder<WeaponPickup>& t) {
  t.Field("weaponNumber", &WeaponPickup::weaponNumber)
      .Field("ammo", &WeaponPickup::ammo)
      .Field("removeOnUse", &WeaponPickup::removeOnUse)
      .Field("pickedUp", &WeaponPickup::pickedUp)
      .Method("DestroyWeapon", &WeaponPickup::StartDestroyWeapon);
}

SNIPER_COMPONENT(WeaponPickup)

}  // namespace sniper
