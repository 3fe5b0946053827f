#pragma once
// Wakes an idle enemy and its companions at the first hit that costs more
// than one hit point. With an unsilenced gun the companions stop patrolling
// at once and take the component's ranges 2 s later; with a silenced gun
// only this enemy becomes all-seeing and the others stay unaware.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class AI;
class CharacterDamage;

// The player's gun counts as silenced when the weapon that `ai` recorded as
// the player's when it started has silentShots set. No AI or no weapon
// recorded: not silenced.
bool IsPlayerWeaponSilenced(const AI* ai);

class ActiveEnemy : public Behaviour {
 public:
  std::vector<Ref<AI>> enemyAI;  // the guards woken together; empty entries are skipped
  float enemyHealth = 0;         // hit points it must fall below to wake; set to hit points - 1 at the first tick
  int shootRange = 500;          // metres, given to the guards
  int attackRange = 500;         // metres
  int listenRange = 500;         // metres

  static constexpr float kAlertDelay = 2.0f;      // seconds between stopping the patrols and the new ranges
  static constexpr float kSilencedRange = 500.0f;  // metres: every range of the enemy shot with a silencer

  void Start() override;
  void Update() override;
  Routine ActivateEnemy();
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<ActiveEnemy>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
