#pragma once
// A trigger that notices the player passing through it and only reports the
// leaving object's root tag in the log; it changes nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class FPSPlayer;

class InvisiblePlayer : public Behaviour {
 public:
  void Awake() override;
  void OnTriggerExit(Collider* other) override;

  static void Reflect(TypeBuilder<InvisiblePlayer>& t);

 private:
  Ref<FPSPlayer> player;  // the scene's player, found at creation
};

}  // namespace sniper
