#pragma once
// Scales a canvas with the screen: a layout made for referenceResolution
// keeps its proportions on other screens.
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public UIBehaviour {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;                           // ConstantPixelSize: screen pixels per canvas unit
  Vec2 referenceResolution{1920.0f, 1080.0f};         // pixels the layout was made for
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;                    // 0 follows the width, 1 the height
  float referencePixelsPerUnit = 100.0f;              // sprite pixels per canvas unit at pixelsPerUnit 100

  // Screen pixels per canvas unit for a screen of this size.
  float ComputeScaleFactor(Vec2 screenSize) const;

  void Awake() override;
  static void Reflect(TypeBuilder<CanvasScaler>& t);

 private:
  // The last blend of width and height worked out (every frame asks again
  // for the same screen): the ratios and weight it was for, and the result.
  mutable float blendX_ = 0.0f, blendY_ = 0.0f, blendM_ = -1.0f, blend_ = 1.0f;
};

}  // namespace sniper
