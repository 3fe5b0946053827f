#pragma once
// Swings its object about the world's vertical by `angle` and back, for as
// long as it is active.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/Tween.h"

namespace sniper {

class SimpleRotate : public Behaviour {
 public:
  float time = 2.0f;     // seconds one way
  float angle = 360.0f;  // degrees
  EaseType easeType = EaseType::EaseOutElastic;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<SimpleRotate>& t);

 private:
  TweenHandle tween_;
};

}  // namespace sniper
