/*
 * Keeps the ribbon's point list current, once per LateUpdate. The old head is removed, expired
 * points leave the front, and then a dropped point and a fresh head may be added at the back.
 * Points therefore stay oldest first, which both the expiry and the head's removal rely on.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace sniper {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
  t.Base<Renderer>()
      .Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting)
      .Method("Clear", &TrailRenderer::Clear);
}
SNIPER_COMPONENT(TrailRenderer)

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // A trail does not jump from where the object was before it was switched off.
  Clear();
}

void TrailRenderer::LateUpdate() {
  const float now = Time::time();
  // The head (last point, when present) is rebuilt every frame at the object.
  if (hasHead_) {
    points_.pop_back();
    hasHead_ = false;
  }
  // Points are appended in time order, so counting stops at the first live one. With time 5 and
  // now 12, points born at 7 or earlier go.
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].birthTime >= time) ++expired;
  if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  if (!emitting) return;
  Vec3 here = transform()->position();
  // The head is already gone here, so the distance runs from the last dropped point and slow
  // movement still adds up.
  if (points_.empty() || glm::length(points_.back().position - here) >= minVertexDistance) points_.push_back({here, now});
  if (points_.back().position != here) {
    points_.push_back({here, now});
    hasHead_ = true;
  }
}

bool TrailRenderer::WorldBounds(Bounds& out) const {
  // One point spans no ribbon; out is left untouched.
  if (points_.size() < 2) return false;
  Vec3 mn = points_[0].position, mx = mn;
  for (const TrailPoint& p : points_) {
    mn = glm::min(mn, p.position);
    mx = glm::max(mx, p.position);
  }
  float pad = 0.5f * std::max(startWidth, endWidth);
  out = Bounds::FromMinMax(mn - Vec3(pad), mx + Vec3(pad));
  return true;
}

}  // namespace sniper
