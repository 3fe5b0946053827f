#pragma once
// The computed placement of one UI element: its rect in its own units (origin
// at its pivot) and the matrix from those units to screen pixels (under a
// world-space canvas: to the canvas plane, see Canvas.h).
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace sniper {

struct RectLayout {
  Mat4 toScreen{1.0f};
  Rect rect;

  Vec2 ToScreen(Vec2 local) const {
    Vec4 p = toScreen * Vec4(local.x, local.y, 0.0f, 1.0f);
    return {p.x, p.y};
  }
  // Bottom-left, top-left, top-right, bottom-right.
  void ScreenCorners(Vec2 out[4]) const {
    out[0] = ToScreen({rect.xMin(), rect.yMin()});
    out[1] = ToScreen({rect.xMin(), rect.yMax()});
    out[2] = ToScreen({rect.xMax(), rect.yMax()});
    out[3] = ToScreen({rect.xMax(), rect.yMin()});
  }
  Rect ScreenBounds() const {
    Vec2 c[4];
    ScreenCorners(c);
    Vec2 mn = c[0], mx = c[0];
    for (const Vec2& p : c) {
      mn = glm::min(mn, p);
      mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
  }
  // False when the element is squashed flat (scale 0) and has no inside.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const {
    float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float sx = screen.x - toScreen[3][0], sy = screen.y - toScreen[3][1];
    local = {(d * sx - b * sy) / det, (-c * sx + a * sy) / det};
    return true;
  }
  bool ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && rect.Contains(local);
  }
  // Screen pixels per local unit, measured upwards (font sizes scale by it).
  float PixelScale() const { return glm::length(Vec2(toScreen[1][0], toScreen[1][1])); }
};

}  // namespace sniper
