#include "player/ChangeEnemy.h"

#include "combat/CharacterDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"
#include "platform/physics/Collider.h"

namespace sniper {

void ChangeEnemy::Start() {
  // No damage component is allowed: the trigger alone may cause the swap.
  characterDemage = GetComponent<CharacterDamage>();
  isActive_ = false;
}

void ChangeEnemy::Update() {
  if (isActive_) return;
  CharacterDamage* d = characterDemage;
  // enemyHealth comes from the scene data and is not derived from the starting health: at 50, a
  // health of 50 does nothing and 49.5 starts the change.
  if (!d || !(d->hitPoints < static_cast<float>(enemyHealth))) return;
  isActive_ = true;
  // The method is given by name, so the string must match the entry in Reflect.
  Invoke("DoChangeEnemy", kChangeDelay);
}

void ChangeEnemy::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("enemy")) return;
  // Also stops the health polling in Update.
  isActive_ = true;
  Invoke("DoChangeEnemy", kChangeDelay);
}

void ChangeEnemy::DoChangeEnemy() {
  GameObject* out = ObjToDisable;
  if (!out) return;
  AI* ai = out->GetComponent<AI>();
  // A second swap finds the first one done (the object already off).
  if (!ai || !ai->isActiveAndEnabled()) return;
  out->SetActive(false);
  // ObjToEnable may be empty, and the enemy then simply disappears.
  if (GameObject* in = ObjToEnable) in->SetActive(true);
}

void ChangeEnemy::Reflect(TypeBuilder<ChangeEnemy>& t) {
  SNIPER_FIELDS(t, ChangeEnemy, ObjToDisable, ObjToEnable, enemyHealth);
  t.Field("isActive", &ChangeEnemy::isActive_)
      .Method("DoChangeEnemy", &ChangeEnemy::DoChangeEnemy);
}

SNIPER_COMPONENT(ChangeEnemy)

}  // namespace sniper
