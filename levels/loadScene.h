#pragma once
// A one-line scene starter: frees the assets nothing uses any more, then
// loads "Sniper Snow".
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class loadScene : public Behaviour {
 public:
  void Start() override;

  static void Reflect(TypeBuilder<loadScene>& t);
};

}  // namespace sniper
