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
  Transform* self = transform();
  // Neither the bar's chain nor the player moved since the last turn: it still faces him.
  if (turned_ && turnedTo_ == cameraToLookAt.id() && self->ChainStamp() <= turnedAt_ &&
      target->ChainStamp() <= turnedAt_)
    return;
  // As Transform::LookAt, with one walk up the soldier's hierarchy for both
  // the bar's position and its parent's rotation: every enemy runs this each tick.
  Vec3 own = self->localPosition();
  Quat parentRotation = Quaternion::Identity();
  for (const Transform* t = self->parent(); t; t = t->parent()) {
    own = t->localPosition() + t->localRotation() * (t->localScale() * own);
    parentRotation = t->localRotation() * parentRotation;
  }
  Vec3 dir = target->position() - own;
  dir.y = 0.0f;  // at the bar's own height
  // Standing on the bar: no direction to turn to.
  if (glm::length(dir) < 1e-4f) return;
  const Quat local = glm::normalize(glm::inverse(parentRotation) * Quaternion::LookRotation(dir, Vec3(0, 1, 0)));
  if (local != self->localRotation()) self->SetLocalRotation(local);
  turned_ = true;
  turnedTo_ = cameraToLookAt.id();
  turnedAt_ = Transform::ChangeCounter();
}

void LookAtEnemyHealth::Reflect(TypeBuilder<LookAtEnemyHealth>& t) {
  t.Field("cameraToLookAt", &LookAtEnemyHealth::cameraToLookAt);
}

SNIPER_COMPONENT(LookAtEnemyHealth)

}  // namespace sniper
