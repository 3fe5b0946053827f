#pragma once
// Swaps a living enemy for another object 1.5 s after this character is hit
// below a threshold, or after an "enemy" collider enters its trigger: a
// driver falls off, a guard is replaced by its alerted double.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CharacterDamage;

class ChangeEnemy : public Behaviour {
 public:
  Ref<GameObject> ObjToDisable;  // swapped out only while its AI is active and enabled
  Ref<GameObject> ObjToEnable;
  int enemyHealth = 0;           // hit points it must fall below

  static constexpr float kChangeDelay = 1.5f;  // seconds from the cause to the swap

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void DoChangeEnemy();
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<ChangeEnemy>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
