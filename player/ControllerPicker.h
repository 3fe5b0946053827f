#pragma once
// The controller test scene's switch: keys 1 to 9 make that rig the one in
// play (its camera the view) and put the others away.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class ControllerPicker : public Behaviour {
 public:
  std::vector<Ref<GameObject>> rigs;  // key 1 is the first
  int current = 0;

  void Start() override;
  void Update() override;
  void Pick(int index);
  static void Reflect(TypeBuilder<ControllerPicker>& t);
};

}  // namespace sniper
