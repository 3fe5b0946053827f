#include "player/BulletTimeManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/fps/AI.h"

namespace sniper {

void BulletTimeManager::Awake() {
  if (!instance) instance = this;
}

void BulletTimeManager::Start() { IndicatorStatus = true; }

void BulletTimeManager::OnDestroy() {
  if (instance.Get() == this) {
    instance = nullptr;
    isBulletTime = false;
  }
}

void BulletTimeManager::StartBulletTime() {
  ++requests;
  Log::Info("BulletTimeManager: StartBulletTime");
}

void BulletTimeManager::Reflect(TypeBuilder<BulletTimeManager>& t) {
  t.Field("myBulletTimeObject", &BulletTimeManager::myBulletTimeObject)
      .Field("mainCamera", &BulletTimeManager::mainCamera)
      .Field("EnemyHealthBars", &BulletTimeManager::EnemyHealthBars)
      .Field("IndicatorStatus", &BulletTimeManager::IndicatorStatus)
      .Field("tempNpc", &BulletTimeManager::tempNpc)
      .Field("requests", &BulletTimeManager::requests)
      .Method("StartBulletTime", &BulletTimeManager::StartBulletTime);
}

SNIPER_COMPONENT(BulletTimeManager)

}  // namespace sniper
