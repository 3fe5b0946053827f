#pragma once
// A light whose intensity wanders smoothly between two values (fire, a
// failing lamp); each light follows its own noise.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Light;

class Lightflicker : public Behaviour {
 public:
  float minFlickerIntensity = 0.5f;
  float maxFlickerIntensity = 2.5f;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Lightflicker>& t);

 private:
  Ref<Light> light_;
  float seed_ = 0.0f;  // row of the noise this light reads, 0..6
};

}  // namespace sniper
