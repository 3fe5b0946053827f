#pragma once
// On a bike rider: when the rider dies (or DoChanges is called), the rider
// goes, the riding bike is swapped for its wreck at the same pose, and the
// wreck is pushed forward.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class CharacterDamage;

class PlayerDeath : public Behaviour {
 public:
  Ref<GameObject> RagDoll;       // kept for scene data
  Ref<GameObject> ActiveBike;    // the bike being ridden
  Ref<GameObject> DeathBike;     // the wreck, with a rigid body
  Ref<GameObject> RagDollDeath;  // kept for scene data

  static constexpr float kSwapDelay = 0.1f;   // scaled seconds from the death to the swap
  static constexpr float kWreckPush = 10.0f;  // m/s², along world forward, for one step

  void Start() override;
  void Update() override;
  void DoChanges();
  Routine DO();
  bool isActive() const { return isActive_; }

  static void Reflect(TypeBuilder<PlayerDeath>& t);

 private:
  Ref<CharacterDamage> characterDemage;
  bool isActive_ = false;
};

}  // namespace sniper
