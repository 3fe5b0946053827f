/*
 * Turns a screen size into the number of screen pixels per canvas unit. Awake repairs bad settings
 * once and logs them, while ComputeScaleFactor has its own quiet fallbacks for values that change
 * later. The blended result is kept in mutable fields, so a const call can still update them.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blended in log space, so 0.5 on a screen twice as wide as the
      // reference and as tall scales the same as its inverse shrinks.
      float m = Mathf::Clamp01(matchWidthOrHeight);
      // The weight is clamped to 0..1 and blendM_ starts at -1, so the first call cannot match and
      // the blend is worked out.
      if (sx != blendX_ || sy != blendY_ || m != blendM_) {
        // With a 1920 x 1080 reference and a 3840 x 1080 screen, the ratios are 2 and 1, their
        // logs 1 and 0. A weight of 0.5 gives 2 to the power 0.5, about 1.41.
        blend_ = std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), m));
        blendX_ = sx, blendY_ = sy, blendM_ = m;
      }
      return blend_;
    }
    case ScreenMatchMode::Expand:
      // The smaller ratio leaves the canvas at least as large as the reference on both axes: 2400
      // x 1080 against 1920 x 1080 gives 1, so 2400 x 1080 units.
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      // The larger ratio keeps the canvas within the reference: the same screen gives 1.25, so
      // 1920 x 864 units.
      return std::max(sx, sy);
  }
  return 1.0f;
}

void CanvasScaler::Awake() {
  const std::string where = "CanvasScaler on '" + gameObject()->Path() + "': ";
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
    Log::Error(Str(where, "referenceResolution ", referenceResolution.x, "x", referenceResolution.y,
                   " must be positive; using 1920x1080"));
    referenceResolution = {1920.0f, 1080.0f};
  }
  if (matchWidthOrHeight < 0.0f || matchWidthOrHeight > 1.0f) {
    Log::Error(Str(where, "matchWidthOrHeight ", matchWidthOrHeight, " must be within 0..1; clamped"));
    matchWidthOrHeight = Mathf::Clamp01(matchWidthOrHeight);
  }
  if (scaleFactor <= 0.0f) {
    Log::Error(Str(where, "scaleFactor ", scaleFactor, " must be positive; using 1"));
    scaleFactor = 1.0f;
  }
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}
SNIPER_COMPONENT(CanvasScaler)
SNIPER_ENUM(CanvasScaleMode, "CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}})
SNIPER_ENUM(ScreenMatchMode, "ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}})

}  // namespace sniper
