#pragma once
// Once this enemy's hit points fall below a set threshold, its AI starts
// over with patrol and watch switched off, so it leaves its post.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AI;
class CharacterDamage;

class RunEnemy : public Behaviour {
 public:
  Ref<AI> enemyAI;      // the AI restarted; none: nothing happens
  int enemyHealth = 0;  // hit points it must fall below

  void Start() override;
  void Update() override;
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<RunEnemy>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
