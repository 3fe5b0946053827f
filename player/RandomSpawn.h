#pragma once
// Two-way spawner: each activation brings up one of two enemies, in turn
// across plays of the level (the turn is kept under "enemySpawnRandom").
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class RandomSpawn : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Enemy;  // the two alternatives

  void OnEnable() override;

  static void Reflect(TypeBuilder<RandomSpawn>& t);

 private:
  void Spawn(size_t index);
};

}  // namespace sniper
