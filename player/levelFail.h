#pragma once
// Marks an object of a level as a failure volume for the level's data; it
// has no behaviour of its own.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class levelFail : public Behaviour {
 public:
  static void Reflect(TypeBuilder<levelFail>& t);
};

}  // namespace sniper
