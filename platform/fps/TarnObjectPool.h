#pragma once
// The object pool: pre-built inactive copies of a few prefabs (projectiles,
// shells, impact effects, bullet marks, tracers), handed out in turn and
// reused oldest first when all are in use. One pool per scene.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Prefab;

struct PoolEntry {
  std::shared_ptr<Prefab> prefab;  // what the slot hands out
  int poolSize = 8;                // copies kept
  float lifetime = 0;              // seconds a handed-out copy stays before it returns; 0: until reused

  static void ReflectStruct(TypeBuilder<PoolEntry>& t);
};

class TarnObjectPool : public Behaviour {
 public:
  std::vector<PoolEntry> objRegistry;  // slot index -> prefab and count

  static void Reflect(TypeBuilder<TarnObjectPool>& t);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // An active object of slot `objRegIndex` placed at the pose; null (with a
  // log line) when there is no pool or no such slot.
  static GameObject* SpawnPooledObj(int objRegIndex, const Vec3& spawnPosition, const Quat& spawnRotation);
  // Puts an object back: deactivated and returned under the pool.
  static void RecyclePooledObj(GameObject* obj);
  // The current scene's pool, or null.
  static TarnObjectPool* Current();

  GameObject* Spawn(int objRegIndex, const Vec3& spawnPosition, const Quat& spawnRotation);
  int InUse(int objRegIndex) const;  // copies of the slot currently active

 private:
  void Build();
  GameObject* MakeCopy(size_t slot);
  struct Copy {
    Ref<GameObject> object;
    GameObject* resolved = nullptr;  // object.Get() as of resolvedAt_
    double spawnedAt = 0;            // game time it was handed out
  };
  // Copies' objects are looked up again only after some object was released.
  void ResolveCopies();
  struct Slot {
    std::vector<Copy> copies;
    size_t next = 0;  // the copy handed out longest ago
  };
  std::vector<Slot> slots_;
  bool built_ = false;
  bool copiesResolved_ = false;
  uint64_t resolvedAt_ = 0;
};

}  // namespace sniper
