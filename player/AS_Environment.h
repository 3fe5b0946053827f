#pragma once
// The scene's wind, read by the ballistics package for every step of a
// bullet's flight while this component is enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AS_Environment : public Behaviour {
 public:
  Vec3 WindSpeed{0, 0, 0};  // m/s, carries bullets sideways

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AS_Environment>& t);

 private:
  int windSource_ = 0;
};

}  // namespace sniper
