/*
 * Edits a line's points and turns them into what drawing and culling need: a world-space strip
 * with length shares, and a padded world box. Both results start from the same positions and the
 * same choice of matrix, identity for world-space points and the object's own otherwise, and both
 * need at least two points.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}
SNIPER_COMPONENT(LineRenderer)

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(Str("LineRenderer '", name(), "': SetPosition index ", index, " outside 0..", positionCount() - 1));
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is not logged here, so the zero vector can't be told from a
  // real point at the origin.
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return positions[static_cast<size_t>(index)];
}

Vec3 LineRenderer::WorldPosition(int index) const {
  Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform()->TransformPoint(p);
}

void LineRenderer::BuildStrip(std::vector<Vec3>& points, std::vector<float>& along) const {
  points.clear();
  along.clear();
  // With fewer than two points both outputs stay empty.
  if (positions.size() < 2) return;
  Mat4 m = useWorldSpace ? Mat4(1.0f) : transform()->localToWorldMatrix();
  for (const Vec3& p : positions) points.push_back(Vec3(m * Vec4(p, 1.0f)));
  // The closing point makes the strip one longer than positions, so the joining segment counts
  // towards the length too.
  if (loop) points.push_back(points.front());
  float total = 0.0f;
  along.push_back(0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    total += glm::length(points[i] - points[i - 1]);
    along.push_back(total);
  }
  // Points at x = 0, 1 and 4 give 0, 0.25 and 1. When all points coincide the total is 0, and the
  // shares are spread evenly by index instead of dividing by it.
  for (size_t i = 0; i < along.size(); ++i)
    along[i] = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(along.size() - 1);
}

bool LineRenderer::WorldBounds(Bounds& out) const {
  if (positions.size() < 2) return false;
  Mat4 m = useWorldSpace ? Mat4(1.0f) : transform()->localToWorldMatrix();
  Vec3 first = Vec3(m * Vec4(positions[0], 1.0f));
  Vec3 mn = first, mx = first;
  // A loop needs nothing extra, as its closing segment lies between two points already in the box.
  for (const Vec3& p : positions) {
    Vec3 w = Vec3(m * Vec4(p, 1.0f));
    mn = glm::min(mn, w);
    mx = glm::max(mx, w);
  }
  // Half the wider end on every side: widths 0.1 and 0.3 with multiplier 2 pad by 0.3.
  float pad = 0.5f * std::max(startWidth, endWidth) * widthMultiplier;
  out = Bounds::FromMinMax(mn - Vec3(pad), mx + Vec3(pad));
  return true;
}

}  // namespace sniper
