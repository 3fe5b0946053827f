#include "levels/LookAtEnemyHealth.h"

#include <cmath>
#include <vector>

#include "levels/BulletTime.h"
#include "levels/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/FPSPlayer.h"

namespace sniper {

void LookAtEnemyHealth::Start() {
  FPSPlayer* player = nullptr;
  if (UIController* ui = UIController::instence) player = ui->player;
  if (player) cameraToLookAt = player->transform();
  else Log::Warning("LookAtEnemyHealth on '" + gameObject()->Path() + "': no player on the in-game screen to face");
  if (BulletTime* coordinator = BulletTime::Current()) coordinator->AddEnemyHealthBar(gameObject());
}

namespace {

// Quaternion::LookRotation of a level direction (dx, 0, dz) with up +Y,
// worked out for a turn about the vertical alone.
Quat YawTowards(float dx, float dz, float length) {
  const float c = dz / length, s = dx / length;
  if (c >= 0.0f) {
    const float w = std::sqrt((1.0f + c) * 0.5f);
    return Quat(w, 0.0f, s * 0.5f / w, 0.0f);
  }
  const float y = std::sqrt((1.0f - c) * 0.5f);
  return Quat(s * 0.5f / y, 0.0f, y, 0.0f);
}

// Whether anything under the bar is switched on (a dead soldier's canvas is off).
bool ShowsAnything(const Transform* bar) {
  const int n = bar->childCount();
  for (int i = 0; i < n; ++i)
    if (bar->GetChild(i)->gameObject()->activeSelf()) return true;
  return n == 0;
}

}  // namespace

void LookAtEnemyHealth::Update() {
  Transform* target = cameraToLookAt;
  if (!target) return;
  Transform* self = transform();
  // Nothing of it is shown: it turns when something is again.
  if (!ShowsAnything(self)) return;
  // As Transform::LookAt, turning about the vertical alone.
  const Vec3 own = self->position();
  const Quat parentRotation = self->parent() ? self->parent()->rotation() : Quaternion::Identity();
  const Vec3 to = target->position();
  // At the bar's own height.
  const float dx = to.x - own.x, dz = to.z - own.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // Standing on the bar: no direction to turn to.
  if (length < 1e-4f) return;
  const Quat local = glm::normalize(glm::conjugate(parentRotation) * YawTowards(dx, dz, length));
  if (local != self->localRotation()) self->SetLocalRotation(local);
}

void LookAtEnemyHealth::Reflect(TypeBuilder<LookAtEnemyHealth>& t) {
  SNIPER_FIELDS(t, LookAtEnemyHealth, cameraToLookAt);
}

SNIPER_COMPONENT(LookAtEnemyHealth)

}  // namespace sniper
