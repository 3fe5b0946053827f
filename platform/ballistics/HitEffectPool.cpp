/*
 * Reuses a set of effect objects, taking activeSelf as the sign that one is in use, so callers
 * have nothing to hand back. Get returns an object without activating it or noting a time; the
 * next Update that finds it active starts its clock, and a later one turns it off. The two vectors
 * are parallel: index i in both means the same object, so they must grow and shrink together.
 */
#include "platform/ballistics/HitEffectPool.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace sniper {

void HitEffectPool::Awake() {
  if (poolSize < 1) {
    Log::Warning("HitEffectPool '" + gameObject()->Path() + "': poolSize must be >= 1; using 1");
    poolSize = 1;
  }
  while (static_cast<int>(objects_.size()) < poolSize) Make();
}

GameObject* HitEffectPool::Make() {
  GameObject* go = prefab ? Instantiate(prefab, transform()) : nullptr;
  if (!go) {
    go = GameObject::Create(gameObject()->name() + " Item");
    go->transform()->SetParent(transform(), false);
  }
  // A new object has to start inactive, or Get would take it for busy.
  go->SetActive(false);
  objects_.emplace_back(go);
  activeSince_.push_back(-1.0f);
  return go;
}

GameObject* HitEffectPool::Get() {
  // Objects destroyed from outside are made again.
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i].Get()) {
      objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
      activeSince_.erase(activeSince_.begin() + static_cast<std::ptrdiff_t>(i));
      // At i = 0 this wraps around and the loop's ++i brings it back to 0, so the element that
      // moved into the gap is checked too.
      --i;
    }
  }
  while (static_cast<int>(objects_.size()) < poolSize) Make();
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i];
    if (!go->activeSelf()) {
      // Drops a time left from an earlier use, which would cut the new one short. Nothing is
      // reserved: until the caller activates the object, another Get can return the same one.
      activeSince_[i] = -1.0f;
      return go;
    }
  }
  // All busy: recycle the one active longest.
  size_t oldest = 0;
  // A negative time here means activated but not yet seen by Update, so it counts as newest. With
  // times {-1, 4.0, 2.5}, index 1 replaces 0, then index 2 wins; if none has a time, index 0 is
  // taken.
  for (size_t i = 1; i < objects_.size(); ++i)
    if (activeSince_[i] >= 0 && (activeSince_[oldest] < 0 || activeSince_[i] < activeSince_[oldest])) oldest = i;
  GameObject* go = objects_[oldest];
  go->SetActive(false);
  activeSince_[oldest] = -1.0f;
  return go;
}

void HitEffectPool::Update() {
  const float now = Time::time();
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i];
    if (!go || !go->activeSelf()) {
      activeSince_[i] = -1.0f;
      continue;
    }
    // With lifeTime 3, an object first seen at 10.0 goes off in the first Update at 13.0 or later.
    if (activeSince_[i] < 0) activeSince_[i] = now;
    else if (now - activeSince_[i] >= lifeTime) {
      go->SetActive(false);
      activeSince_[i] = -1.0f;
    }
  }
}

int HitEffectPool::ActiveCount() const {
  int n = 0;
  for (const Ref<GameObject>& r : objects_)
    if (GameObject* go = r; go && go->activeSelf()) ++n;
  return n;
}

void HitEffectPool::Reflect(TypeBuilder<HitEffectPool>& t) {
  t.Field("prefab", &HitEffectPool::prefab)
      .Field("poolSize", &HitEffectPool::poolSize)
      .Field("lifeTime", &HitEffectPool::lifeTime);
}

SNIPER_COMPONENT(HitEffectPool)

}  // namespace sniper
