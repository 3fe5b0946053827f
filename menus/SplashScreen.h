#pragma once
// The splash scene's hand-over to the main menu: the title card stays for
// `delay` seconds, then "Main" loads. (The ad manager takes this over once
// it lives in the splash scene.)
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class SplashScreen : public Behaviour {
 public:
  float delay = 3.0f;              // seconds the title card shows
  std::string nextScene = "Main";

  void Start() override;
  void LoadNext();  // delayed call

  static void Reflect(TypeBuilder<SplashScreen>& t);
};

}  // namespace sniper
