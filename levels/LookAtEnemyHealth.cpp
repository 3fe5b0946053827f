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
  // As Transform::LookAt, with the walk up the soldier's hierarchy done once
  // for the position and once for the rotation: every enemy runs this each tick.
  Transform* self = transform();
  // Neither the bar's chain nor the player moved since the last turn: it still faces him.
  if (turned_ && turnedTo_.Get() == target && self->ChainStamp() <= turnedAt_ && target->ChainStamp() <= turnedAt_)
    return;
  const Transform* parent = self->parent();
  const Vec3 own = parent ? parent->TransformPoint(self->localPosition()) : self->localPosition();
  Vec3 dir = target->position() - own;
  dir.y = 0.0f;  // at the bar's own height
  // Standing on the bar: no direction to turn to.
  if (glm::length(dir) < 1e-4f) return;
  Quat local = Quaternion::LookRotation(dir, Vec3(0, 1, 0));
  if (parent) local = glm::normalize(glm::inverse(parent->rotation()) * local);
  if (local != self->localRotation()) self->SetLocalRotation(local);
  turned_ = true;
  turnedTo_ = target;
  turnedAt_ = Transform::ChangeCounter();
}

void LookAtEnemyHealth::Reflect(TypeBuilder<LookAtEnemyHealth>& t) {
  t.Field("cameraToLookAt", &LookAtEnemyHealth::cameraToLookAt);
}

SNIPER_COMPONENT(LookAtEnemyHealth)

}  // namespace sniper
