/*
 * Each activation reads the stored turn, switches on the enemy at that index and stores the other
 * index for the next activation.
 */
#include "player/RandomSpawn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "save/SaveKeys.h"

namespace sniper {

void RandomSpawn::Spawn(size_t index) {
  // An index past the end of the list and an empty entry both become null here, so either one only
  // logs a warning, and OnEnable still advances the turn.
  GameObject* enemy = index < Enemy.size() ? Enemy[index].Get() : nullptr;
  if (enemy) enemy->SetActive(true);
  else Log::Warning("RandomSpawn on '" + gameObject()->Path() + "': no Enemy " + std::to_string(index) + " to spawn");
}

void RandomSpawn::OnEnable() {
  const IntKey turn = SaveKeys::enemySpawnRandom();
  switch (turn.Get()) {
    case 0:
      Spawn(0);
      turn.Set(1);
      break;
    case 1:
      Spawn(1);
      turn.Set(0);
      break;
    default:
      // A value this spawner never writes: leave both enemies as the scene has them.
      break;
  }
}

void RandomSpawn::Reflect(TypeBuilder<RandomSpawn>& t) { SNIPER_FIELDS(t, RandomSpawn, Enemy); }

SNIPER_COMPONENT(RandomSpawn)

}  // namespace sniper
