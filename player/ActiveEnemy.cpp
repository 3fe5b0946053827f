/*
 * Watches the hit points of the CharacterDamage on the same object and, once they fall below the
 * threshold taken in Start, runs a coroutine that writes new ranges into AI components. The
 * silencer check at its start decides which ones.
 */
#include "player/ActiveEnemy.h"

#include "combat/CharacterDamage.h"
#include "combat/WeaponBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"

namespace sniper {

bool IsPlayerWeaponSilenced(const AI* ai) {
  if (!ai) return false;
  auto* weapon = ComponentCast<WeaponBehavior>(ai->WeaponBehaviorComponent.Get());
  return weapon && weapon->silentShots;
}

void ActiveEnemy::Start() {
  characterDemage = GetComponent<CharacterDamage>();
  isActive_ = false;
  if (CharacterDamage* d = characterDemage) {
    enemyHealth = d->hitPoints - 1.0f;
  } else {
    Log::Warning("ActiveEnemy on '" + gameObject()->Path() + "': no CharacterDamage on the object, it never wakes");
  }
}

void ActiveEnemy::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  // From 100 hit points the threshold is 99: a drop to 99 does not wake it, a drop to 98.5 does.
  if (!d || !(d->hitPoints < enemyHealth)) return;
  // Set before the coroutine starts, so later ticks cannot start a second one.
  isActive_ = true;
  StartCoroutine("ActivateEnemy", ActivateEnemy());
}

Routine ActiveEnemy::ActivateEnemy() {
  AI* own = GetComponent<AI>();
  if (IsPlayerWeaponSilenced(own)) {
    // own cannot be null here, since the check returns false for null.
    own->shootRange = own->attackRange = own->listenRange = kSilencedRange;
    co_return;
  }
  for (auto& ref : enemyAI)
    if (AI* ai = ref.Get()) ai->walkOnPatrol = false;
  co_await WaitForSeconds(kAlertDelay);
  // Each reference is resolved again, as a guard may have been destroyed during the wait.
  for (auto& ref : enemyAI) {
    if (AI* ai = ref.Get()) {
      ai->shootRange = static_cast<float>(shootRange);
      ai->attackRange = static_cast<float>(attackRange);
      ai->listenRange = static_cast<float>(listenRange);
    }
  }
}

void ActiveEnemy::Reflect(TypeBuilder<ActiveEnemy>& t) {
  SNIPER_FIELDS(t, ActiveEnemy, enemyAI, enemyHealth, shootRange, attackRange, listenRange);
  t.Field("isActive", &ActiveEnemy::isActive_)
      .Coroutine("ActivateEnemy", &ActiveEnemy::ActivateEnemy);
}

SNIPER_COMPONENT(ActiveEnemy)

}  // namespace sniper
