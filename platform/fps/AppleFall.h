#pragma once
// Fruit hanging in a tree: a hit lets it fall (its rigid body stops being
// kinematic and takes gravity). Falls once.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;

class AppleFall : public Behaviour {
 public:
  std::shared_ptr<AudioClip> fallSound;

  // Run-time, read only.
  bool fallen = false;

  void ApplyDamage(float damage);

  static void Reflect(TypeBuilder<AppleFall>& t);
};

}  // namespace sniper
