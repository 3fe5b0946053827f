/*
 * Polls the hit points of the CharacterDamage found in Start and, at the first reading below the
 * threshold, restarts the linked AI a single time.
 */
#include "player/RunEnemy.h"

#include "combat/CharacterDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"

namespace sniper {

void RunEnemy::Start() {
  characterDemage = GetComponent<CharacterDamage>();
  isActive_ = false;
  if (!characterDemage)
    Log::Warning("RunEnemy on '" + gameObject()->Path() + "': no CharacterDamage on the object, it never runs");
}

void RunEnemy::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  // The comparison is strict: with enemyHealth 50, a reading of 50 does nothing and 49.5 triggers.
  if (!d || !(d->hitPoints < static_cast<float>(enemyHealth))) return;
  // Set before the AI is looked up, so an empty enemyAI also uses up the one trigger.
  isActive_ = true;
  AI* ai = enemyAI;
  if (!ai) return;
  // Off and on again: the AI's activation hooks run anew with the new flags.
  GameObject* go = ai->gameObject();
  go->SetActive(false);
  ai->walkOnPatrol = false;
  ai->standWatch = false;
  go->SetActive(true);
}

void RunEnemy::Reflect(TypeBuilder<RunEnemy>& t) {
  SNIPER_FIELDS(t, RunEnemy, enemyAI, enemyHealth);
  t.Field("isActive", &RunEnemy::isActive_);
}

SNIPER_COMPONENT(RunEnemy)

}  // namespace sniper
