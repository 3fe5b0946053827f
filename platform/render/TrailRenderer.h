#pragma once
// A ribbon behind a moving object: a point is dropped each time the object has
// moved minVertexDistance, and points older than `time` seconds fall away.
// While the object is away from the newest dropped point, one more point (the
// head) sits at the object.
#include <vector>

#include "platform/render/Renderer.h"

namespace sniper {

struct TrailPoint {
  Vec3 position;
  float birthTime = 0;  // Time::time() when dropped
};

class TrailRenderer : public Renderer {
 public:
  float time = 5.0f;               // seconds a point lives
  float minVertexDistance = 0.1f;  // metres moved before a new point
  float startWidth = 1.0f;         // at the object
  float endWidth = 0.0f;           // at the oldest point
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  bool emitting = true;

  static void Reflect(TypeBuilder<TrailRenderer>& t);

  void OnEnable() override;
  void LateUpdate() override;

  RendererKind kind() const override { return RendererKind::Trail; }
  bool WorldBounds(Bounds& out) const override;

  void Clear() {
    points_.clear();
    hasHead_ = false;
  }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first.
  const std::vector<TrailPoint>& points() const { return points_; }
  // 0 at the object, 1 at a point about to expire.
  float AgeOf(const TrailPoint& p, float now) const { return time > 0 ? Mathf::Clamp01((now - p.birthTime) / time) : 1.0f; }
  float WidthAt(float age) const { return Mathf::LerpUnclamped(startWidth, endWidth, age); }
  Color ColorAt(float age) const { return Color::Lerp(startColor, endColor, age); }

 private:
  std::vector<TrailPoint> points_;
  bool hasHead_ = false;
};

}  // namespace sniper
