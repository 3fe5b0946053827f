#pragma once
// An enemy's health bar that keeps turning (about the vertical only) to face
// the player, and that bullet time can hide.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace sniper {

class LookAtEnemyHealth : public Behaviour {
 public:
  Ref<Transform> cameraToLookAt;  // the player, from the in-game screen

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<LookAtEnemyHealth>& t);

 private:
  bool turned_ = false;
  ObjectId turnedTo_{};  // the player it last turned to
  uint64_t turnedAt_ = 0;  // Transform::ChangeCounter() after the last turn
};

}  // namespace sniper
