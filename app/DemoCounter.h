#pragma once
// A small component of the demo scenes: counts button presses, logs each one
// and keeps the total in the save data, so a scenario can see a click travel
// from the UI through a method call into the store.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class DemoCounter : public Behaviour {
 public:
  int clicks = 0;
  std::string prefKey = "DemoClicks";
  std::string message = "Demo: clicked";

  void Start() override;
  void Click();
  void ResetCount();
  static void Reflect(TypeBuilder<DemoCounter>& t);
};

}  // namespace sniper
