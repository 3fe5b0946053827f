#pragma once
// Slides its panel to a position on every activation, after waiting as long
// as the slide takes; hidden, it is back at its start.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/Tween.h"

namespace sniper {

class SimpleMove : public Behaviour {
 public:
  Vec3 finalPosition{0, 0, 0};  // in the parent's space (a panel's layout units)
  float time = 1.0f;            // seconds of the slide, and of the wait before it
  EaseType easeType = EaseType::Linear;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<SimpleMove>& t);

 private:
  Vec3 startPosition_{0, 0, 0};
  TweenHandle tween_;
};

}  // namespace sniper
