/*
 * Keeps a ring of prefab copies for each slot and lends them out by switching them on and off, so
 * a shot costs no instantiation in the usual case. Awake, or the first Spawn if that comes
 * earlier, fills the rings. Spawn then picks, places and activates a copy, and Update takes back
 * those whose lifetime has run out. Callers without a pool at hand use the static functions, which
 * reach it through one cached reference. A copy counts as idle by its active flag alone, so
 * switching it off by other means also frees it.
 */
#include "platform/fps/TarnObjectPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sniper {

namespace {
Ref<TarnObjectPool> g_current;
}

void PoolEntry::ReflectStruct(TypeBuilder<PoolEntry>& t) {
  t.Field("prefab", &PoolEntry::prefab).Field("poolSize", &PoolEntry::poolSize).Field("lifetime", &PoolEntry::lifetime);
}
SNIPER_STRUCT(PoolEntry, "PoolEntry")

void TarnObjectPool::Reflect(TypeBuilder<TarnObjectPool>& t) { t.Field("objRegistry", &TarnObjectPool::objRegistry); }
SNIPER_COMPONENT(TarnObjectPool)

TarnObjectPool* TarnObjectPool::Current() {
  // The scene search runs only while the cache is empty. A failed search leaves it empty, so the
  // next call searches again.
  if (TarnObjectPool* p = g_current) return p;
  TarnObjectPool* p = GameObject::FindObjectOfType<TarnObjectPool>();
  g_current = p;
  return p;
}

void TarnObjectPool::Awake() {
  g_current = this;
  Build();
}

void TarnObjectPool::OnDestroy() {
  // Another pool may have become current since, and its registration has to survive the end of
  // this one.
  if (g_current.Get() == this) g_current = nullptr;
}

GameObject* TarnObjectPool::MakeCopy(size_t slot) {
  const PoolEntry& e = objRegistry[slot];
  if (!e.prefab) return nullptr;
  GameObject* go = Instantiate(e.prefab, transform());
  if (go) go->SetActive(false);
  return go;
}

// Runs once, whichever caller comes first. Slot numbers are positions in objRegistry, so an entry
// without a prefab still gets a slot, with an empty ring. Update indexes both arrays with one
// counter, so objRegistry must not shrink afterwards.
void TarnObjectPool::Build() {
  if (built_) return;
  built_ = true;
  slots_.resize(objRegistry.size());
  for (size_t i = 0; i < objRegistry.size(); ++i) {
    if (!objRegistry[i].prefab) {
      Log::Warning(Str("TarnObjectPool '", gameObject()->name(), "': slot ", i, " has no prefab"));
      continue;
    }
    for (int n = 0; n < objRegistry[i].poolSize; ++n)
      if (GameObject* go = MakeCopy(i)) slots_[i].copies.push_back({go, go, 0});
  }
}

GameObject* TarnObjectPool::Spawn(int objRegIndex, const Vec3& spawnPosition, const Quat& spawnRotation) {
  Build();
  if (objRegIndex < 0 || objRegIndex >= static_cast<int>(slots_.size())) {
    Log::Warning(Str("TarnObjectPool: no slot ", objRegIndex));
    return nullptr;
  }
  Slot& slot = slots_[static_cast<size_t>(objRegIndex)];
  if (slot.copies.empty()) return nullptr;
  // The first idle copy after the last one handed out; all busy: the oldest.
  size_t pick = slot.next;
  // With 4 copies and next at 2 the order is 2, 3, 0, 1. If 2 is active and 3 idle, 3 is taken and
  // next becomes 0. If all are active, pick stays at 2. A destroyed copy counts as free and is
  // rebuilt below.
  for (size_t k = 0; k < slot.copies.size(); ++k) {
    const size_t i = (slot.next + k) % slot.copies.size();
    GameObject* go = slot.copies[i].object;
    if (!go || !go->activeSelf()) {
      pick = i;
      break;
    }
  }
  Copy& copy = slot.copies[pick];
  slot.next = (pick + 1) % slot.copies.size();
  GameObject* go = copy.object;
  if (!go) {
    // Destroyed with whatever it was attached to: make a new one.
    go = MakeCopy(static_cast<size_t>(objRegIndex));
    copy.object = go;
    // Set by hand because creating an object need not change the release count that ResolveCopies
    // watches.
    copy.resolved = go;
    if (!go) return nullptr;
  }
  go->SetActive(false);  // a reused copy restarts from its first frame
  // The last user may have hung the copy on another object. The move and the pose come before
  // activation, so handlers that run on activation see the final place.
  if (go->transform()->parent() != transform()) go->transform()->SetParent(transform(), true);
  go->transform()->SetPositionAndRotation(spawnPosition, spawnRotation);
  copy.spawnedAt = Time::timeAsDouble();
  go->SetActive(true);
  return go;
}

// Spares Update a reference lookup per copy and frame. The raw pointers hold only while the
// release count stays the same, so this must run before each use of them.
void TarnObjectPool::ResolveCopies() {
  const uint64_t releases = ObjectTable::ReleaseCount();
  if (copiesResolved_ && resolvedAt_ == releases) return;
  for (Slot& slot : slots_)
    for (Copy& c : slot.copies) c.resolved = c.object.Get();
  resolvedAt_ = releases;
  copiesResolved_ = true;
}

void TarnObjectPool::Update() {
  const double now = Time::timeAsDouble();
  for (size_t s = 0; s < slots_.size(); ++s) {
    const float life = objRegistry[s].lifetime;
    if (life <= 0) continue;
    for (Copy& c : slots_[s].copies) {
      // Copies not yet handed out carry time 0 and soon pass this age test too; the active check
      // below filters them out.
      if (now - c.spawnedAt < life) continue;
      ResolveCopies();  // a recycled copy's handlers may have destroyed something
      if (GameObject* go = c.resolved; go && go->activeSelf()) RecyclePooledObj(go);
    }
  }
}

int TarnObjectPool::InUse(int objRegIndex) const {
  if (objRegIndex < 0 || objRegIndex >= static_cast<int>(slots_.size())) return 0;
  int n = 0;
  for (const Copy& c : slots_[static_cast<size_t>(objRegIndex)].copies)
    if (GameObject* go = c.object; go && go->activeSelf()) ++n;
  return n;
}

GameObject* TarnObjectPool::SpawnPooledObj(int objRegIndex, const Vec3& spawnPosition, const Quat& spawnRotation) {
  TarnObjectPool* pool = Current();
  if (!pool) {
    Log::Warning(Str("TarnObjectPool: no pool in the scene for slot ", objRegIndex));
    return nullptr;
  }
  return pool->Spawn(objRegIndex, spawnPosition, spawnRotation);
}

// Nothing is noted in the slot, since the copy never left its ring. The object is switched off
// even when no pool is found.
void TarnObjectPool::RecyclePooledObj(GameObject* obj) {
  if (!obj) return;
  obj->SetActive(false);
  if (TarnObjectPool* pool = Current(); pool && obj->transform()->parent() != pool->transform())
    obj->transform()->SetParent(pool->transform(), true);
}

}  // namespace sniper
