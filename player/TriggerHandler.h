#pragma once
// A trigger volume of a level: what enters it with the right tag fails the
// level (the player arrived too late) and/or puts the entering NPC on watch
// with new ranges.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class TriggerHandler : public Behaviour {
 public:
  std::string Tag;            // tag of the colliders it reacts to
  bool IslevelFail = false;   // entering fails the level
  bool startShooting = false; // entering puts the AI above the collider on watch with the ranges below
  int attactRange = 500;      // metres
  int shootRange = 500;       // metres
  int listenRange = 500;      // metres

  static constexpr const char* kFailMessage = "You Need To Be More Fast";

  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<TriggerHandler>& t);
};

}  // namespace sniper
