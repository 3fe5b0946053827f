/*
 * Compares the hit points of this object's CharacterDamage with a threshold on each tick and, at
 * the first drop below it, writes the three ranges into the AI that Start found beside it.
 */
#include "player/ActiveEnemyAssult.h"

#include "combat/CharacterDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"

namespace sniper {

void ActiveEnemyAssult::Start() {
  characterDemage = GetComponent<CharacterDamage>();
  // Overwrites an AI assigned through the reflected field.
  enemyAI = GetComponent<AI>();
  isActive_ = false;
  if (CharacterDamage* d = characterDemage) {
    enemyHealth = d->hitPoints - 1.0f;
  } else {
    Log::Warning("ActiveEnemyAssult on '" + gameObject()->Path() + "': no CharacterDamage on the object, it never wakes");
  }
}

void ActiveEnemyAssult::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  // Strictly below: 50 hit points give a threshold of 49, so losing 1 does nothing and losing 1.5
  // wakes it. Without CharacterDamage each tick ends here.
  if (!d || !(d->hitPoints < enemyHealth)) return;
  isActive_ = true;
  StartCoroutine("ActivateEnemy", ActivateEnemy());
}

Routine ActiveEnemyAssult::ActivateEnemy() {
  if (AI* ai = enemyAI) {
    ai->shootRange = static_cast<float>(shootRange);
    ai->attackRange = static_cast<float>(attackRange);
    ai->listenRange = static_cast<float>(listenRange);
  } else {
    Log::Warning("ActiveEnemyAssult on '" + gameObject()->Path() + "': no AI on the object to wake");
  }
  // The ranges are already in place; the wait only keeps the coroutine running.
  co_await WaitForSeconds(kSettleTime);
}

void ActiveEnemyAssult::Reflect(TypeBuilder<ActiveEnemyAssult>& t) {
  SNIPER_FIELDS(t, ActiveEnemyAssult, enemyAI, enemyHealth, shootRange, attackRange, listenRange);
  t.Field("isActive", &ActiveEnemyAssult::isActive_)
      .Coroutine("ActivateEnemy", &ActiveEnemyAssult::ActivateEnemy);
}

SNIPER_COMPONENT(ActiveEnemyAssult)

}  // namespace sniper
