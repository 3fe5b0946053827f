#pragma once
// A pool of impact-effect objects made from one template. Get hands out an
// inactive object (the one active longest when all are busy); the caller
// places and activates it, and the pool deactivates it again after
// `lifeTime` game seconds.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Prefab;

class HitEffectPool : public Behaviour {
 public:
  std::shared_ptr<Prefab> prefab;  // the effect template; plain empty objects without one
  int poolSize = 8;                // objects made at the start
  float lifeTime = 3.0f;           // game seconds an activated object stays active

  void Awake() override;
  void Update() override;

  // An inactive object ready to be placed; never null while the pool lives.
  GameObject* Get();
  int ActiveCount() const;
  int Size() const { return static_cast<int>(objects_.size()); }

  static void Reflect(TypeBuilder<HitEffectPool>& t);

 private:
  GameObject* Make();
  std::vector<Ref<GameObject>> objects_;
  std::vector<float> activeSince_;  // game time each object was seen active; < 0 while inactive
};

}  // namespace sniper
