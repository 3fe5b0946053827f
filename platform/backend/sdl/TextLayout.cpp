/*
 * Turns a string with optional style tags into glyphs positioned inside a rect. The text is
 * decoded to code points, the tags are folded into a style for each character, the characters are
 * cut into lines, and the lines are then aligned and given pens. BestFitPixelSize repeats that
 * whole pass at different sizes and looks only at the fits flag. Nothing is kept between calls,
 * and all measurements come from the GlyphMetrics passed in.
 */
#include "platform/backend/sdl/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sniper {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. The
// bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  // Each pass consumes at least one byte and adds one code point, so the byte count is an upper
  // bound.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a character.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // The string ends in the middle of a sequence.
      if (i + static_cast<size_t>(k) >= s.size()) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 41 gives
      // U+FFFD and then the letter A.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Removes one pair of matching quotes; a lone or mismatched quote stays and makes the value fail
// to parse later.
std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

// Takes # with 6 or 8 hex digits in either case, or a lowercase name from the table. On failure
// out is left untouched.
bool ParseColorName(std::string_view value, Color& out) {
  value = StripQuotes(value);
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and is overwritten only when a fourth pair of digits is given.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {
      {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},      {"cyan", {0, 1, 1, 1}},           {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},  {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}},  {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"navy", {0, 0, 0.5f, 1}},  {"maroon", {0.5f, 0, 0, 1}},
      {"olive", {0.5f, 0.5f, 0, 1}}, {"teal", {0, 0.5f, 0.5f, 1}},
  };
  for (const Named& n : names)
    if (value == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

// Colours and sizes are stacks, so a closing tag restores what was in force before it, while bold
// and italic are depth counters. The tag kinds are independent and need not be closed in nesting
// order.
std::vector<StyledChar> ParseRichText(const TextLayoutInput& in) {
  std::vector<uint32_t> cps = DecodeUtf8(in.text);
  std::vector<StyledChar> out;
  out.reserve(cps.size());
  // The base colour and size stay at the bottom of their stacks and are never popped, so back() is
  // valid even after stray closing tags.
  std::vector<Color> colors{in.color};
  std::vector<float> sizes{in.pixelSize};
  int bold = (in.style == FontStyle::Bold || in.style == FontStyle::BoldAndItalic) ? 1 : 0;
  int italic = (in.style == FontStyle::Italic || in.style == FontStyle::BoldAndItalic) ? 1 : 0;

  for (size_t i = 0; i < cps.size(); ++i) {
    if (in.richText && cps[i] == '<') {
      // A tag is short ASCII up to '>'.
      size_t end = i + 1;
      std::string tag;
      while (end < cps.size() && cps[end] != '>' && cps[end] < 128 && end - i < 64) tag += static_cast<char>(cps[end++]);
      if (end < cps.size() && cps[end] == '>') {
        bool known = true;
        if (tag == "b") {
          ++bold;
        } else if (tag == "/b") {
          // A stray closing tag is swallowed but cannot push the depth below zero, which would
          // cancel the next opening tag.
          bold = std::max(0, bold - 1);
        } else if (tag == "i") {
          ++italic;
        } else if (tag == "/i") {
          italic = std::max(0, italic - 1);
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          if (ParseColorName(std::string_view(tag).substr(6), c)) {
            c.a *= in.color.a;  // the graphic's alpha (fades, groups) still applies
            colors.push_back(c);
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0) {
          std::string_view v = StripQuotes(std::string_view(tag).substr(5));
          float n = 0;
          auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
          // The whole value must be a positive number: for 12px the parse stops before the end, so
          // the tag is shown as written.
          if (ec == std::errc() && p == v.data() + v.size() && n > 0) sizes.push_back(n * in.unitsToPixels);
          else known = false;
        } else if (tag == "/size") {
          if (sizes.size() > 1) sizes.pop_back();
        } else {
          known = false;
        }
        // For an unknown tag i stays on the '<', which is emitted as an ordinary character; the
        // loop then reads the rest of the tag as text.
        if (known) {
          i = end;
          continue;
        }
      }
    }
    StyledChar c;
    c.codepoint = cps[i];
    c.color = colors.back();
    c.px = sizes.back();
    c.bold = bold > 0;
    c.italic = italic > 0;
    out.push_back(c);
  }
  return out;
}

namespace {

struct Line {
  size_t begin = 0, end = 0;  // [begin, end) into the styled characters
  float width = 0;            // without trailing spaces
  float px = 0;               // largest size on the line
};

// Kerning is added only between neighbours of equal size. LayoutText applies the same rule when it
// places pens; if the two differed, centred and right-aligned lines would be off.
float Measure(const std::vector<StyledChar>& chars, size_t b, size_t e, const GlyphMetrics& m) {
  while (e > b && chars[e - 1].codepoint == ' ') --e;
  float w = 0;
  for (size_t i = b; i < e; ++i) {
    w += m.Advance(chars[i].codepoint, chars[i].px);
    if (i > b && chars[i].px == chars[i - 1].px) w += m.Kerning(chars[i - 1].codepoint, chars[i].codepoint, chars[i].px);
  }
  return w;
}

}  // namespace

TextLayoutResult LayoutText(const TextLayoutInput& in, const GlyphMetrics& m) {
  TextLayoutResult result;
  std::vector<StyledChar> chars = ParseRichText(in);
  const bool wrap = in.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = in.size.x + 0.5f;  // half a pixel of slack against rounding

  std::vector<Line> lines;
  auto push = [&](size_t b, size_t e) {
    Line l;
    l.begin = b;
    l.end = e;
    l.width = Measure(chars, b, e, m);
    l.px = 0;
    for (size_t i = b; i < e; ++i) l.px = std::max(l.px, chars[i].px);
    // An empty line has no character to take a size from, so it uses the one before it, such as
    // the newline that opened it, or the base size at the start of the text.
    if (l.px <= 0) l.px = b > 0 && b <= chars.size() ? chars[b - 1].px : in.pixelSize;
    lines.push_back(l);
  };

  size_t paragraph = 0;
  // i runs one past the end so that the last paragraph is laid out without a closing newline. Text
  // ending in a newline gets a final empty line.
  for (size_t i = 0; i <= chars.size(); ++i) {
    if (i < chars.size() && chars[i].codepoint != '\n') continue;
    // Greedy wrapping of [paragraph, i).
    size_t lineStart = paragraph;
    size_t lastSpace = SIZE_MAX;
    float x = 0;
    for (size_t k = paragraph; k < i; ++k) {
      const StyledChar& c = chars[k];
      float adv = m.Advance(c.codepoint, c.px);
      if (k > lineStart && chars[k - 1].px == c.px) adv += m.Kerning(chars[k - 1].codepoint, c.codepoint, c.px);
      // A space never causes a break, and a line keeps at least one character, so a rect narrower
      // than a glyph still makes progress.
      if (wrap && c.codepoint != ' ' && k > lineStart && x + adv > maxWidth) {
        // With every advance 10 and a rect 35 wide, "aa bb" reaches x = 30 after the space; the
        // first b would make 40, so [0, 2) becomes a line and the next starts at index 3. The
        // space belongs to neither.
        if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
          push(lineStart, lastSpace);
          lineStart = lastSpace + 1;
        } else {
          // A word wider than the rect: broken where it runs out.
          push(lineStart, k);
          lineStart = k;
          result.fits = false;
        }
        lastSpace = SIZE_MAX;
        x = Measure(chars, lineStart, k, m);
        // Leading spaces of a wrapped line do not count.
        while (lineStart < k && chars[lineStart].codepoint == ' ') ++lineStart;
        adv = m.Advance(c.codepoint, c.px);
      }
      if (c.codepoint == ' ') lastSpace = k;
      x += adv;
    }
    if (wrap && Measure(chars, lineStart, i, m) > maxWidth) result.fits = false;
    push(lineStart, i);
    paragraph = i + 1;
  }
  // Empty text has still pushed one empty line, but it reports zero lines, zero size and fits.
  if (chars.empty()) return result;

  result.lineCount = static_cast<int>(lines.size());
  // Ascent of the first line, one line height for each further line, descent of the last. With
  // ascent 10, descent 4, line height 16 and spacing 1, three lines take 10 + 32 + 4 = 46.
  auto blockHeight = [&](size_t count) {
    if (count == 0) return 0.0f;
    float h = m.Ascent(lines[0].px);
    for (size_t j = 1; j < count; ++j) h += m.LineHeight(lines[j].px) * in.lineSpacing;
    return h + m.Descent(lines[count - 1].px);
  };
  size_t shown = lines.size();
  // Whole lines are dropped from the bottom until the block fits, possibly leaving none.
  if (in.verticalOverflow == VerticalWrapMode::Truncate) {
    while (shown > 0 && blockHeight(shown) > in.size.y + 0.5f) --shown;
    if (shown < lines.size()) result.fits = false;
  }
  result.shownLines = static_cast<int>(shown);
  result.height = blockHeight(shown);

  // Relies on TextAnchor listing its nine values row by row: 5 gives row 1 and column 2, middle
  // right.
  const int row = static_cast<int>(in.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(in.alignment) % 3;  // 0 left, 1 centre, 2 right
  float top = in.size.y;
  // A block 40 high in a rect of 100 starts at 70 and ends at 30, leaving 30 on both sides.
  if (row == 1) top = (in.size.y + result.height) * 0.5f;
  else if (row == 2) top = result.height;

  float baseline = top - (shown > 0 ? m.Ascent(lines[0].px) : 0.0f);
  for (size_t j = 0; j < shown; ++j) {
    const Line& l = lines[j];
    if (j > 0) baseline -= m.LineHeight(l.px) * in.lineSpacing;
    result.width = std::max(result.width, l.width);
    float x = 0;
    // x goes negative for a line wider than the rect, which then sticks out equally on both sides.
    if (col == 1) x = (in.size.x - l.width) * 0.5f;
    else if (col == 2) x = in.size.x - l.width;
    for (size_t k = l.begin; k < l.end; ++k) {
      const StyledChar& c = chars[k];
      if (k > l.begin && chars[k - 1].px == c.px) x += m.Kerning(chars[k - 1].codepoint, c.codepoint, c.px);
      // Blanks produce no glyph but still move the pen below.
      if (c.codepoint != ' ' && c.codepoint != '\t' && c.codepoint != '\r') {
        PlacedGlyph g;
        g.codepoint = c.codepoint;
        g.pen = {x, baseline};
        g.px = c.px;
        g.color = c.color;
        g.bold = c.bold;
        g.italic = c.italic;
        result.glyphs.push_back(g);
      }
      x += m.Advance(c.codepoint, c.px);
    }
  }
  return result;
}

float BestFitPixelSize(TextLayoutInput in, const GlyphMetrics& metrics, int minPx, int maxPx) {
  if (maxPx < minPx) std::swap(minPx, maxPx);
  minPx = std::max(minPx, 1);
  int lo = minPx, hi = maxPx, best = minPx;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    in.pixelSize = static_cast<float>(mid);
    if (LayoutText(in, metrics).fits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(best);
}

}  // namespace sniper
