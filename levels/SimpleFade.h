#pragma once
// Fades its panel in (or out) on every activation, optionally back and
// forth for as long as it is shown.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/Tween.h"

namespace sniper {

class SimpleFade : public Behaviour {
 public:
  float alphaSizeFrom = 0.0f;
  float alphaSizeTo = 1.0f;
  float time = 2.0f;  // seconds
  EaseType easeType = EaseType::Linear;
  bool isLoop = false;  // ping-pong for ever

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<SimpleFade>& t);

 private:
  TweenHandle tween_;
};

}  // namespace sniper
