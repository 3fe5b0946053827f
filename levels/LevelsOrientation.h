#pragma once
// On the in-game interface's object: the scene of each level (by level
// index), for the next-level button to load a level's own scene when the
// downloaded level content is there.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class LevelsOrientation : public Behaviour {
 public:
  std::vector<std::string> SceneName;

  static void Reflect(TypeBuilder<LevelsOrientation>& t);
};

}  // namespace sniper
