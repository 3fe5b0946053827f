#pragma once
// A text label. The back-end lays it out with a real font; here are the data
// and a rough width estimate for code that sizes things before drawing.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/Graphic.h"

namespace sniper {

class Text : public Graphic {
 public:
  std::string text;
  std::string font = "Arial";   // font name the back-end resolves under assets/fonts
  int fontSize = 14;            // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;     // multiple of the font size between baselines
  bool supportRichText = true;  // <b>, <i>, <color=...>, <size=...> tags
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;   // canvas units
  int resizeTextMaxSize = 40;   // canvas units
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  // Average glyph advance as a share of the font size, for the estimates.
  static constexpr float kAverageAdvance = 0.5f;

  // The text without rich-text tags (when they are on).
  std::string VisibleText() const;
  // Widest line at this size, canvas units (no wrapping).
  float EstimateWidth(float size) const;
  float preferredWidth() const { return EstimateWidth(static_cast<float>(fontSize)); }
  float preferredHeight() const;
  // The size best fit would pick for a rect of this size.
  int EstimateBestFitSize(Vec2 rectSize) const;

  bool PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const override;

  static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace sniper
