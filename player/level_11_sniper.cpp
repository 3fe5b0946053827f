/*
 * Gives a list of enemies new ranges once this object's own character has been hurt. Start derives
 * the threshold from the current hit points, Update watches for the drop below it, and
 * ActivateEnemy sets the ranges unless the player's weapon counts as silenced.
 */
#include "player/level_11_sniper.h"

#include "combat/CharacterDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"
#include "player/ActiveEnemy.h"

namespace sniper {

void level_11_sniper::Start() {
  characterDemage = GetComponent<CharacterDamage>();
  isActive_ = false;
  if (CharacterDamage* d = characterDemage) {
    // Losing more than 1 point wakes it: from 100 the threshold is 99, so 99 does not count and 98
    // does.
    enemyHealth = d->hitPoints - 1.0f;
  } else {
    Log::Warning("level_11_sniper on '" + gameObject()->Path() + "': no CharacterDamage on the object, it never wakes");
  }
}

void level_11_sniper::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  if (!d || !(d->hitPoints < enemyHealth)) return;
  // Set before the coroutine starts, so Update starts it only once, even if the silenced check
  // leaves the enemies unchanged.
  isActive_ = true;
  StartCoroutine("ActivateEnemy", ActivateEnemy());
}

Routine level_11_sniper::ActivateEnemy() {
  if (!IsPlayerWeaponSilenced(GetComponent<AI>())) {
    for (auto& ref : enemyAI) {
      if (AI* ai = ref.Get()) {
        ai->shootRange = static_cast<float>(shootRange);
        ai->attackRange = static_cast<float>(attackRange);
        ai->listenRange = static_cast<float>(listenRange);
      }
    }
  }
  co_await WaitForSeconds(kSettleTime);
}

void level_11_sniper::Reflect(TypeBuilder<level_11_sniper>& t) {
  SNIPER_FIELDS(t, level_11_sniper, enemyAI, enemyHealth, shootRange, attackRange, listenRange);
  t.Field("isActive", &level_11_sniper::isActive_)
      .Coroutine("ActivateEnemy", &level_11_sniper::ActivateEnemy);
}

SNIPER_COMPONENT(level_11_sniper)

}  // namespace sniper
