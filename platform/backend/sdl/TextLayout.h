#pragma once
// Lays out a UI text inside its rect: rich-text tags, word wrapping,
// alignment, line spacing, truncation and best fit. Pure arithmetic over the
// font's metrics, so it runs (and is tested) without a GL context; the UI
// renderer turns the placed glyphs into quads of the baked atlas.
//
// Coordinates are pixels from the rect's bottom-left corner, +y up; a glyph's
// pen is its baseline origin.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UIDrawList.h"

namespace sniper {

// What the layout needs to know about a font at a pixel size.
class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  virtual float Advance(uint32_t codepoint, float px) const = 0;
  virtual float Kerning(uint32_t left, uint32_t right, float px) const { return 0.0f; }
  virtual float Ascent(float px) const = 0;      // above the baseline, positive
  virtual float Descent(float px) const = 0;     // below the baseline, positive
  virtual float LineHeight(float px) const = 0;  // baseline to baseline at line spacing 1
};

// One character after rich-text parsing.
struct StyledChar {
  uint32_t codepoint = 0;
  Color color;
  float px = 0;  // pixel size
  bool bold = false;
  bool italic = false;
};

struct TextLayoutInput {
  std::string_view text;
  bool richText = true;
  Color color;
  float pixelSize = 14;       // screen pixels
  float unitsToPixels = 1.0f; // <size=N> is in canvas units
  FontStyle style = FontStyle::Normal;
  Vec2 size{100, 20};         // the rect, pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

struct PlacedGlyph {
  uint32_t codepoint = 0;
  Vec2 pen{0, 0};
  float px = 0;
  Color color;
  bool bold = false;
  bool italic = false;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // spaces are left out
  int lineCount = 0;                // after wrapping
  int shownLines = 0;               // after truncation
  float width = 0;                  // widest line
  float height = 0;                 // block of every line
  // Every line shown and, when wrapping, no word wider than the rect.
  bool fits = true;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s);

// Splits the text into styled characters. Tags: <b>, <i>, <color=#RRGGBB>,
// <color=#RRGGBBAA> or a colour name, <size=N>, each with its closing tag.
// Anything else that looks like a tag is shown as written.
std::vector<StyledChar> ParseRichText(const TextLayoutInput& in);
bool ParseColorName(std::string_view value, Color& out);

TextLayoutResult LayoutText(const TextLayoutInput& in, const GlyphMetrics& metrics);

// The largest whole pixel size in [minPx, maxPx] at which the text fits.
float BestFitPixelSize(TextLayoutInput in, const GlyphMetrics& metrics, int minPx, int maxPx);

}  // namespace sniper
