#pragma once
// Removes its object once it has existed for destroyTime seconds of game time.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class destroyAfter : public Behaviour {
 public:
  float destroyTime = 5.0f;  // seconds

  void Update() override;

  static void Reflect(TypeBuilder<destroyAfter>& t);

 private:
  float timer = 0.0f;  // seconds counted so far
};

}  // namespace sniper
