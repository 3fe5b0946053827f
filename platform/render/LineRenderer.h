#pragma once
// A strip through a list of points, for tracers and laser sights. Width and
// colour run from the start values at the first point to the end values at
// the last, by the point's share of the total length.
#include <vector>

#include "platform/render/Renderer.h"

namespace sniper {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;  // world space when useWorldSpace, else local to this object
  bool useWorldSpace = true;
  bool loop = false;            // joins the last point back to the first
  float startWidth = 0.1f;      // metres
  float endWidth = 0.1f;        // metres
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  static void Reflect(TypeBuilder<LineRenderer>& t);

  RendererKind kind() const override { return RendererKind::Line; }
  bool WorldBounds(Bounds& out) const override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  void SetPosition(int index, const Vec3& p);  // ignored (with a log line) outside 0..count-1
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& list) { positions = list; }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }

  Vec3 WorldPosition(int index) const;
  // At t = 0..1 along the line.
  float WidthAt(float t) const { return Mathf::LerpUnclamped(startWidth, endWidth, Mathf::Clamp01(t)) * widthMultiplier; }
  Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, Mathf::Clamp01(t)); }
  // World points and the 0..1 position of each along the length, for the
  // back-end's strip; both vectors are overwritten (capacity kept).
  void BuildStrip(std::vector<Vec3>& points, std::vector<float>& along) const;
};

}  // namespace sniper
