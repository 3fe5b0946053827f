#pragma once
// Shows one hint, picked at random, on a loading or briefing screen.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Text;

class HintText : public Behaviour {
 public:
  std::vector<std::string> allHints;
  Ref<Text> _currentHint;

  void Start() override;

  static void Reflect(TypeBuilder<HintText>& t);
};

}  // namespace sniper
