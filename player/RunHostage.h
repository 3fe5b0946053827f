#pragma once
// Once the watched character's hit points fall below a set threshold, the
// hostage starts to run: it turns to its goal (its lookAt) and plays "run".
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class CharacterDamage;

class RunHostage : public Behaviour {
 public:
  Ref<GameObject> Hostage;  // carries a lookAt and an animator
  int enemyHealth = 0;      // hit points it must fall below

  void Start() override;
  void Update() override;
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<RunHostage>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
