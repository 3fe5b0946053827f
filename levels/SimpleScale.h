#pragma once
// Grows (or shrinks) its panel to a size on every activation, once or back
// and forth for ever.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/Tween.h"

namespace sniper {

class SimpleScale : public Behaviour {
 public:
  Vec3 finalSize{1, 1, 1};
  float time = 1.0f;  // seconds
  EaseType easeType = EaseType::Linear;
  bool isLoop = false;  // ping-pong for ever

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<SimpleScale>& t);

 private:
  TweenHandle tween_;
};

}  // namespace sniper
