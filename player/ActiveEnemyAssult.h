#pragma once
// Assault levels: at the first hit that costs more than one hit point the
// enemy on this object takes the component's ranges at once, silencer or not.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class AI;
class CharacterDamage;

class ActiveEnemyAssult : public Behaviour {
 public:
  Ref<AI> enemyAI;        // taken from this object at the first tick
  float enemyHealth = 0;  // set to hit points - 1 at the first tick
  int shootRange = 60;    // metres
  int attackRange = 70;   // metres
  int listenRange = 500;  // metres

  static constexpr float kSettleTime = 2.0f;  // seconds the sequence lasts after the change

  void Start() override;
  void Update() override;
  Routine ActivateEnemy();
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<ActiveEnemyAssult>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
