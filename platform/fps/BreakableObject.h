#pragma once
// Something that breaks when shot enough (a crate, a window): it loses hit
// points, and at 0 it plays its sound, leaves its broken version in its place
// and disappears. Breaks once.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;
class Prefab;

class BreakableObject : public Behaviour {
 public:
  float hitPoints = 50.0f;
  std::shared_ptr<Prefab> brokenObject;  // spawned at this object's pose when it breaks
  std::shared_ptr<AudioClip> breakSound;
  float breakSoundVolume = 1.0f;

  // Run-time, read only.
  bool broken = false;

  void ApplyDamage(float damage);
  void Break();

  static void Reflect(TypeBuilder<BreakableObject>& t);
};

}  // namespace sniper
