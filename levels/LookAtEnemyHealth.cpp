#include "levels/LookAtEnemyHealth.h"

#include <vector>

#include "levels/ReflectedField.h"
#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/fps/FPSPlayer.h"
#include "player/BulletTimeManager.h"

namespace sniper {

void LookAtEnemyHealth::Start() {
  FPSPlayer* player = nullptr;
  if (UIController* ui = UIController::instence) player = ui->player;
  if (player) cameraToLookAt = player->transform();
  else Log::Warning("LookAtEnemyHealth on '" + gameObject()->Path() + "': no player on the in-game screen to face");
  // Through its registration: the level library does not link the coordinator.
  Behaviour* coordinator = BehaviourOf(BulletTimeManager::instance);
  if (auto* bars = ReflectedField<std::vector<Ref<GameObject>>>(coordinator, "EnemyHealthBars"))
    bars->emplace_back(gameObject());
}

void LookAtEnemyHealth::Update() {
  Transform* target = cameraToLookAt;
  if (!target) return;
  Vec3 at = target->position();
  const Vec3 own = transform()->position();
  at.y = own.y;
  // Standing on the bar: no direction to turn to.
  if (glm::length(at - own) < 1e-4f) return;
  transform()->LookAt(at);
}

void LookAtEnemyHealth::Reflect(TypeBuilder<LookAtEnemyHealth>& t) {
  t.Field("cameraToLookAt", &LookAtEnemyHealth::cameraToLookAt);
}

SNIPER_COMPONENT(LookAtEnemyHealth)

}  // namespace sniper
