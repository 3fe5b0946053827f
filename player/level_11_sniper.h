#pragma once
// A guard group that the first hit on this enemy (more than one hit point)
// alerts, unless the player's gun is silenced.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class AI;
class CharacterDamage;

class level_11_sniper : public Behaviour {
 public:
  std::vector<Ref<AI>> enemyAI;  // the guards alerted; empty entries are skipped
  float enemyHealth = 0;         // set to hit points - 1 at the first tick
  int shootRange = 60;           // metres
  int attackRange = 70;          // metres
  int listenRange = 500;         // metres

  static constexpr float kSettleTime = 2.0f;  // seconds the sequence lasts after the change

  void Start() override;
  void Update() override;
  Routine ActivateEnemy();
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<level_11_sniper>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
