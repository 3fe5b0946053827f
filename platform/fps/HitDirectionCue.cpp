/*
 * Watches the player's damage record, and places and fades one arrow from it. Update restarts the
 * cue when the time of the last damage changes, then works out the angle afresh on each tick, so
 * the arrow keeps pointing to where the hit came from while the view turns.
 */
#include "platform/fps/HitDirectionCue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sniper {

// Only x and z in the view's frame count: a point 3 m to the right and 3 m ahead gives atan2(3,
// 3), or 45 degrees.
float HitDirectionCue::AngleTowards(const Transform& view, const Vec3& from) {
  const Vec3 local = view.InverseTransformDirection(from - view.position());
  if (std::fabs(local.x) < 1e-6f && std::fabs(local.z) < 1e-6f) return 0.0f;  // straight above or below
  return glm::degrees(std::atan2(local.x, local.z));
}

void HitDirectionCue::Update() {
  FPSPlayer* p = player.Get();
  RectTransform* rt = arrow.Get();
  if (!p || !rt) return;
  GameObject* arrowObj = rt->gameObject();
  // A new hit with a known shooter starts the cue again.
  if (p->lastDamageFromKnown && p->lastDamageTime != shownHitTime_) {
    shownHitTime_ = p->lastDamageTime;
    shownAt_ = Time::realtimeSinceStartupAsDouble();
  }
  // Age runs on the real clock, so slow motion does not stretch the cue.
  const double age = Time::realtimeSinceStartupAsDouble() - shownAt_;
  const bool show = p->lastDamageFromKnown && age >= 0 && age < showTime && !p->dead;
  if (arrowObj->activeSelf() != show) arrowObj->SetActive(show);
  if (!show) return;
  Camera* cam = Camera::main();
  const Transform* view = cam ? cam->transform() : p->transform();
  const float angle = AngleTowards(*view, p->lastDamageFrom);
  const float a = glm::radians(angle);
  // At 90 degrees the arrow sits at (230, 0) with the default radius. The turn below is negated
  // because the angle counts clockwise and a z rotation counterclockwise.
  rt->anchoredPosition = Vec2(std::sin(a), std::cos(a)) * radius;
  rt->transform()->SetLocalEulerAngles(Vec3(0, 0, -angle));
  if (Graphic* g = arrowObj->GetComponent<Graphic>())
    g->color.a = maxAlpha * std::clamp(1.0f - static_cast<float>(age) / showTime, 0.0f, 1.0f);
}

void HitDirectionCue::Reflect(TypeBuilder<HitDirectionCue>& t) {
  t.Field("player", &HitDirectionCue::player)
      .Field("arrow", &HitDirectionCue::arrow)
      .Field("radius", &HitDirectionCue::radius)
      .Field("showTime", &HitDirectionCue::showTime)
      .Field("maxAlpha", &HitDirectionCue::maxAlpha);
}
SNIPER_COMPONENT(HitDirectionCue)

}  // namespace sniper
