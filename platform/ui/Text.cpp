/*
 * Fills the draw item for a text label and estimates its size without loading a font. The
 * estimates share one path: VisibleText drops the tags, LineLengths counts the characters of each
 * line, and an average advance turns counts into widths. PopulateDrawItem uses them only for best
 * fit, and hands the back-end the untouched text with its tags.
 */
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sniper {

namespace {

// Code points per line.
std::vector<int> LineLengths(const std::string& s) {
  // Starts with one line, so the result is never empty and callers can take its maximum: "" gives
  // {0} and "ab\n" gives {2, 0}.
  std::vector<int> lines{0};
  for (unsigned char ch : s) {
    if (ch == '\n') {
      lines.push_back(0);
    } else if ((ch & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
      ++lines.back();
    }
  }
  return lines;
}

// Bold glyphs are taken as 8% wider; italics do not change the estimate.
float StyleWidth(FontStyle style) {
  return style == FontStyle::Bold || style == FontStyle::BoldAndItalic ? 1.08f : 1.0f;
}

}  // namespace

std::string Text::VisibleText() const {
  if (!supportRichText) return text;
  // Opening tags with a value end at "=", so any value matches; the others include their ">". Only
  // the start after "<" is compared.
  static const char* const tags[] = {"b>", "/b>", "i>", "/i>", "color=", "/color>", "size=", "/size>"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      bool isTag = false;
      if (close != std::string::npos)
        for (const char* t : tags)
          if (text.compare(i + 1, std::char_traits<char>::length(t), t) == 0) isTag = true;
      if (isTag) {
        // Jumps to the ">", which the loop's increment then skips: "<b>Hi</b>" becomes "Hi". An
        // unknown tag, or a "<" with no ">" after it, stays as visible text.
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Ten characters at size 14 give 10 * 14 * 0.5 = 70, or 75.6 in bold.
float Text::EstimateWidth(float size) const {
  std::vector<int> lines = LineLengths(VisibleText());
  int widest = *std::max_element(lines.begin(), lines.end());
  return static_cast<float>(widest) * size * kAverageAdvance * StyleWidth(fontStyle);
}

// Counts only the line breaks in the text, not wrapping. Three lines at size 14 and spacing 1 give
// 42; an empty text still counts as one line.
float Text::preferredHeight() const {
  return static_cast<float>(LineLengths(VisibleText()).size()) * fontSize * lineSpacing;
}

// Tries whole sizes from the largest down and returns the first that fits; the smallest is
// returned untested when none does. For 20 plain characters wrapped in a 100 x 50 rect at spacing
// 1, size 21 needs 3 rows (63 high) and fails, while size 20 needs 2 rows (40) and fits.
int Text::EstimateBestFitSize(Vec2 rectSize) const {
  std::vector<int> lines = LineLengths(VisibleText());
  int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
  for (int size = hi; size > lo; --size) {
    float advance = size * kAverageAdvance * StyleWidth(fontStyle);
    int rows = 0;
    bool fitsWidth = true;
    for (int n : lines) {
      float w = n * advance;
      if (horizontalOverflow == HorizontalWrapMode::Wrap && rectSize.x > 0) {
        // An empty line has zero width but still takes up a row, hence the minimum of 1.
        rows += std::max(1, static_cast<int>(std::ceil(w / rectSize.x)));
        if (advance > rectSize.x && n > 0) fitsWidth = false;  // not even one glyph fits
      } else {
        rows += 1;
        if (w > rectSize.x) fitsWidth = false;
      }
    }
    if (fitsWidth && rows * size * lineSpacing <= rectSize.y) return size;
  }
  return lo;
}

bool Text::PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const {
  if (text.empty()) return false;
  item.kind = UIDrawKind::Text;
  item.text = text;
  item.font = font;
  float size = resizeTextForBestFit ? static_cast<float>(EstimateBestFitSize(layout.rect.size()))
                                    : static_cast<float>(fontSize);
  float pixels = layout.PixelScale();
  item.fontSize = size;
  item.fontPixelSize = size * pixels;
  item.fontStyle = fontStyle;
  item.alignment = alignment;
  item.lineSpacing = lineSpacing;
  item.richText = supportRichText;
  item.bestFit = resizeTextForBestFit;
  // The limits go out in screen pixels, unlike item.fontSize: at a scale of 2, 10 and 40 become 20
  // and 40 becomes 80.
  item.bestFitMinSize = static_cast<int>(std::lround(resizeTextMinSize * pixels));
  item.bestFitMaxSize = static_cast<int>(std::lround(resizeTextMaxSize * pixels));
  item.horizontalOverflow = horizontalOverflow;
  item.verticalOverflow = verticalOverflow;
  return true;
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("supportRichText", &Text::supportRichText)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow);
}
SNIPER_COMPONENT(Text)
SNIPER_ENUM(TextAnchor, "TextAnchor",
            {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
             {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}})
SNIPER_ENUM(FontStyle, "FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}})
SNIPER_ENUM(HorizontalWrapMode, "HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}})
SNIPER_ENUM(VerticalWrapMode, "VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}})

}  // namespace sniper
