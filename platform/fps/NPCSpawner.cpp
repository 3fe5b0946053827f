/*
 * Creates NPCs on a timer while the limits on living and total NPCs allow it. Update decides when,
 * SpawnNPC does the work and checks the limits again because it can also be called directly. Each
 * new AI is linked back to its spawner and kept in spawnedNpcs, from which the living are counted.
 */
#include "platform/fps/NPCSpawner.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/fps/AI.h"

namespace sniper {

// Enabling the spawner again restarts this delay, but totalSpawned keeps its value.
void NPCSpawner::OnEnable() { nextSpawnTime_ = Time::time() + firstSpawnDelay; }

int NPCSpawner::aliveCount() const {
  return static_cast<int>(std::count_if(spawnedNpcs.begin(), spawnedNpcs.end(), [](const Ref<AI>& r) {
    AI* a = r;
    // An AI that exists but is disabled no longer takes up a place under maxActive.
    return a && a->enabled();
  }));
}

void NPCSpawner::Update() {
  // Destroyed NPCs leave no entry behind.
  std::erase_if(spawnedNpcs, [](const Ref<AI>& r) { return !r.Get(); });
  if (Time::time() < nextSpawnTime_) return;
  if (totalToSpawn > 0 && totalSpawned >= totalToSpawn) return;
  // The due time stays in the past while all places are taken, so a freed place is filled on the
  // next Update without another spawnDelay.
  if (aliveCount() >= maxActive) return;
  SpawnNPC();
  // Set even when SpawnNPC returned null, so a failed attempt is repeated after spawnDelay and not
  // on every frame.
  nextSpawnTime_ = Time::time() + spawnDelay;
}

AI* NPCSpawner::SpawnNPC() {
  if (NPCPrefabs.empty()) return nullptr;
  if (totalToSpawn > 0 && totalSpawned >= totalToSpawn) return nullptr;
  if (aliveCount() >= maxActive) return nullptr;
  // The counter moves on even past an empty entry, so the next call tries the following one. Three
  // templates are used as 0, 1, 2, 0.
  std::shared_ptr<Prefab> prefab = NPCPrefabs[static_cast<size_t>(nextPrefab_++) % NPCPrefabs.size()];
  if (!prefab) {
    Log::Warning(Str("NPCSpawner ", gameObject()->Path(), ": an empty entry in NPCPrefabs"));
    return nullptr;
  }
  Transform* at = transform();
  if (!spawnPoints.empty()) {
    // An empty spawn point uses up its turn and leaves the spawner's own transform in place.
    if (Transform* p = spawnPoints[static_cast<size_t>(nextPoint_++) % spawnPoints.size()]) at = p;
  }
  GameObject* go = Instantiate(prefab, at->position(), at->rotation());
  if (!go) return nullptr;
  AI* ai = go->GetComponentInChildren<AI>(true);
  if (!ai) {
    Log::Error(Str("NPCSpawner ", gameObject()->Path(), ": template ", prefab->path, " has no AI"));
    Object::Destroy(go);
    return nullptr;
  }
  ai->spawned = true;
  ai->NPCSpawnerComponent = this;
  if (huntPlayerOnSpawn) ai->huntPlayer = true;
  spawnedNpcs.emplace_back(ai);
  ++totalSpawned;
  return ai;
}

void NPCSpawner::UnregisterSpawnedNPC(AI* npc) {
  std::erase_if(spawnedNpcs, [npc](const Ref<AI>& r) {
    AI* a = r;
    return !a || a == npc;
  });
}

void NPCSpawner::Reflect(TypeBuilder<NPCSpawner>& t) {
  t.Field("NPCPrefabs", &NPCSpawner::NPCPrefabs)
      .Field("spawnPoints", &NPCSpawner::spawnPoints)
      .Field("maxActive", &NPCSpawner::maxActive)
      .Field("totalToSpawn", &NPCSpawner::totalToSpawn)
      .Field("spawnDelay", &NPCSpawner::spawnDelay)
      .Field("firstSpawnDelay", &NPCSpawner::firstSpawnDelay)
      .Field("huntPlayerOnSpawn", &NPCSpawner::huntPlayerOnSpawn)
      .Field("spawnedNpcs", &NPCSpawner::spawnedNpcs)
      .Field("totalSpawned", &NPCSpawner::totalSpawned)
      .Method("SpawnNPC", &NPCSpawner::SpawnNPC);
}

SNIPER_COMPONENT(NPCSpawner)

}  // namespace sniper
