#pragma once
// Spawns NPCs from templates at spawn points: up to maxActive alive at once,
// one every spawnDelay seconds, totalToSpawn in all (0: no limit). A spawned
// NPC is marked `spawned`, knows its spawner, and frees its place when it
// dies (UnregisterSpawnedNPC).
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AI;
class Prefab;

class NPCSpawner : public Behaviour {
 public:
  std::vector<std::shared_ptr<Prefab>> NPCPrefabs;  // templates, used in turn
  std::vector<Ref<Transform>> spawnPoints;          // used in turn; this object when empty
  int maxActive = 3;
  int totalToSpawn = 0;        // 0: keeps spawning
  float spawnDelay = 2.0f;     // seconds between spawns
  float firstSpawnDelay = 0.0f;  // seconds before the first one
  bool huntPlayerOnSpawn = true;

  // Run-time, read only.
  std::vector<Ref<AI>> spawnedNpcs;  // alive
  int totalSpawned = 0;

  void OnEnable() override;
  void Update() override;
  // Makes one NPC now if the limits allow; the new AI or null.
  AI* SpawnNPC();
  void UnregisterSpawnedNPC(AI* npc);
  int aliveCount() const;

  static void Reflect(TypeBuilder<NPCSpawner>& t);

 private:
  float nextSpawnTime_ = 0.0f;
  int nextPrefab_ = 0;
  int nextPoint_ = 0;
};

}  // namespace sniper
