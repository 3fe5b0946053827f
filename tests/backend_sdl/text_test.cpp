// Text layout against a monospaced stand-in font (every glyph half its size
// wide), and the real shipped font turned into quads, without any GL.
#include <gtest/gtest.h>

#include "platform/backend/sdl/FontCache.h"
#include "platform/backend/sdl/TextLayout.h"
#include "platform/backend/sdl/UiRenderer.h"

namespace sniper::test {
namespace {

class Mono : public GlyphMetrics {
 public:
  float Advance(uint32_t, float px) const override { return px * 0.5f; }
  float Ascent(float px) const override { return px * 0.8f; }
  float Descent(float px) const override { return px * 0.2f; }
  float LineHeight(float px) const override { return px; }
};

TextLayoutInput Input(std::string_view text, Vec2 size, TextAnchor align = TextAnchor::UpperLeft) {
  TextLayoutInput in;
  in.text = text;
  in.pixelSize = 20;  // 10 px a glyph, 20 px a line
  in.size = size;
  in.alignment = align;
  return in;
}

std::string LineOf(const TextLayoutResult& r, float baseline) {
  std::string s;
  for (const PlacedGlyph& g : r.glyphs)
    if (std::fabs(g.pen.y - baseline) < 0.01f) s += static_cast<char>(g.codepoint);
  return s;
}

TEST(TextLayout, WrapsAtSpacesAndBreaksWordsLongerThanTheRect) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
    bool fits;
  };
  const Case cases[] = {
      {"one two three", 200, {"onetwothree"}, true},  // 130 px: one line (spaces are not drawn)
      {"one two three", 75, {"onetwo", "three"}, true},
      {"one two three", 45, {"one", "two", "thre", "e"}, false},  // "three" is 50 px wide
      {"abcdefgh", 40, {"abcd", "efgh"}, false},
      {"a\nb", 200, {"a", "b"}, true},
  };
  const Mono mono;
  for (const Case& c : cases) {
    TextLayoutInput in = Input(c.text, {c.width, 200});
    in.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayoutResult r = LayoutText(in, mono);
    ASSERT_EQ(r.lineCount, static_cast<int>(c.lines.size())) << c.text << " at " << c.width;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(LineOf(r, 200 - 16 - 20.0f * i), c.lines[i]) << c.text;
    EXPECT_EQ(r.fits, c.fits) << c.text << " at " << c.width;
  }
}

TEST(TextLayout, AlignmentPlacesTheBlockInItsRect) {
  struct Case {
    TextAnchor align;
    float x, baseline;  // first glyph's pen
  };
  // "ab" is 20 x 20 px in a 100 x 60 rect.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 60 - 16},     {TextAnchor::MiddleCenter, 40, 40 - 16},
      {TextAnchor::LowerRight, 80, 20 - 16},   {TextAnchor::UpperRight, 80, 60 - 16},
  };
  for (const Case& c : cases) {
    TextLayoutResult r = LayoutText(Input("ab", {100, 60}, c.align), Mono());
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, c.x) << static_cast<int>(c.align);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, c.baseline) << static_cast<int>(c.align);
  }
}

TEST(TextLayout, TruncationDropsLinesThatDoNotFitUnlessOverflowing) {
  TextLayoutInput in = Input("a\nb\nc", {100, 45});
  TextLayoutResult cut = LayoutText(in, Mono());
  EXPECT_EQ(cut.lineCount, 3);
  EXPECT_EQ(cut.shownLines, 2);  // 16 + 20 + 4 = 40 px; a third line needs 60
  EXPECT_FALSE(cut.fits);
  in.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText(in, Mono()).shownLines, 3);
  in.lineSpacing = 2.0f;  // 16 + 40 + 4: only one line fits when truncating
  in.verticalOverflow = VerticalWrapMode::Truncate;
  EXPECT_EQ(LayoutText(in, Mono()).shownLines, 1);
}

TEST(TextLayout, RichTextTagsStyleAndUnknownTagsShowAsWritten) {
  TextLayoutInput in = Input("a<color=#00FF0080>b<b>c</b></color><size=30>d</size><x>", {500, 100});
  in.color = Color(1, 1, 1, 0.5f);
  in.unitsToPixels = 2.0f;
  std::vector<StyledChar> chars = ParseRichText(in);
  ASSERT_EQ(chars.size(), 7u);  // a b c d < x >
  EXPECT_EQ(chars[0].color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(chars[1].color.g, 1.0f);
  EXPECT_NEAR(chars[1].color.a, 0.25f, 1e-3f);  // the tag's alpha times the graphic's
  EXPECT_TRUE(chars[2].bold);
  EXPECT_FALSE(chars[3].bold);
  EXPECT_EQ(chars[3].px, 60.0f);  // 30 canvas units at 2 px each
  EXPECT_EQ(chars[3].color, in.color);
  EXPECT_EQ(chars[4].codepoint, static_cast<uint32_t>('<'));
  in.richText = false;
  EXPECT_EQ(ParseRichText(in).size(), in.text.size());
}

TEST(TextLayout, BestFitFindsTheLargestSizeThatFits) {
  TextLayoutInput in = Input("abcdefghij", {100, 100});  // 10 glyphs of px / 2 on one line
  in.horizontalOverflow = HorizontalWrapMode::Overflow;  // only the height limits it
  EXPECT_EQ(BestFitPixelSize(in, Mono(), 4, 60), 60.0f);
  in.horizontalOverflow = HorizontalWrapMode::Wrap;  // a word broken over two lines does not fit
  EXPECT_EQ(BestFitPixelSize(in, Mono(), 4, 60), 20.0f);
  EXPECT_EQ(BestFitPixelSize(in, Mono(), 30, 60), 30.0f);  // never below the minimum
}

TEST(TextLayout, Utf8DecodesAndMarksBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x80\x94"), (std::vector<uint32_t>{'a', 0xE9, 0x2014}));
  EXPECT_EQ(DecodeUtf8("\xE2\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
}

TEST(FontCache, ShippedFontLaysOutGlyphQuadsInsideTheRect) {
  FontLibrary fonts(std::string(SNIPER_SOURCE_DIR) + "/assets");
  FontFace* face = fonts.Get("Arial");  // no such file: the shipped font stands in
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(fonts.Get("../../etc/passwd"), face) << "a font name reached outside the fonts folder";
  EXPECT_GT(face->Advance('W', 20), face->Advance('i', 20));

  UIDrawItem item;
  item.kind = UIDrawKind::Text;
  item.text = "Hi \xE2\x80\x94 ok";
  item.fontSize = 20;
  item.fontPixelSize = 20;
  item.color = Color::White();
  item.alignment = TextAnchor::MiddleCenter;
  item.corners[0] = {100, 100};
  item.corners[1] = {100, 140};
  item.corners[2] = {300, 140};
  item.corners[3] = {300, 100};
  std::vector<TextQuad> quads;
  BuildTextQuads(item, *face, quads);
  ASSERT_EQ(quads.size(), 5u);  // H i — o k
  for (const TextQuad& q : quads) {
    for (const Vec2& c : q.corners) {
      EXPECT_GE(c.x, 100.0f);
      EXPECT_LE(c.x, 300.0f);
      EXPECT_GE(c.y, 100.0f);
      EXPECT_LE(c.y, 140.0f);
    }
    EXPECT_LT(q.uv0.x, q.uv1.x);
    EXPECT_LT(q.uv0.y, q.uv1.y);  // the atlas's rows run down from the glyph's top
  }
  const GlyphAtlas& atlas = face->Atlas(20);
  const BakedGlyph* dash = atlas.Find(0x2014);
  ASSERT_NE(dash, nullptr);
  EXPECT_NE(dash, atlas.Find('?')) << "the em dash was not baked";
  int covered = 0;
  for (uint8_t a : atlas.alpha) covered += a > 128;
  EXPECT_GT(covered, 1000);
}

}  // namespace
}  // namespace sniper::test
