/*
 * Loads TrueType files, answers layout metrics from them and bakes their glyphs into one-channel
 * bitmaps on demand. FontLibrary::Get turns a name into a face and remembers the answer; the face
 * scales font units to pixels and keeps one atlas per whole pixel size. Metrics follow the size
 * asked for while an atlas has a rounded, limited one, so whoever draws its quads must scale them
 * by the ratio of the two.
 */
#include "platform/backend/sdl/FontCache.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace sniper {

// info points into data, so the bytes must stay in place for as long as the face is used.
struct FontFace::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {

// Latin text plus the typographic marks game texts use.
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD};

// Counting starts at 1, which keeps a baked atlas apart from the default serial of 0.
uint32_t NextAtlasSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

}  // namespace

// Null when the font has no '?' either, so callers must check.
const BakedGlyph* GlyphAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return &it->second;
  it = glyphs.find('?');
  return it != glyphs.end() ? &it->second : nullptr;
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::string& file, std::string& error) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->impl_ = std::make_unique<Impl>();
  face->file_ = file;
  auto& d = face->impl_->data;
  if (!DataFile::ReadBytes(file, d, error)) return nullptr;
  // A file too short for the 12-byte font header is refused before stb reads it.
  const int offset = d.size() >= 12 ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->impl_->info, d.data(), offset)) {
    error = file + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->impl_->info, &face->impl_->ascent, &face->impl_->descent, &face->impl_->lineGap);
  return face;
}

// px measures the em, not ascent to descent. Atlas asks for the same measure through
// STBTT_POINT_SIZE, so advances and bitmaps match.
float FontFace::Scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, px); }

// A missing character is measured as '?', the glyph that GlyphAtlas::Find hands out for it, so
// layout and drawing agree.
float FontFace::Advance(uint32_t codepoint, float px) const {
  int adv = 0, lsb = 0;
  int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  if (glyph == 0 && codepoint != ' ') glyph = stbtt_FindGlyphIndex(&impl_->info, '?');
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
  return static_cast<float>(adv) * Scale(px);
}

float FontFace::Kerning(uint32_t left, uint32_t right, float px) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         Scale(px);
}

float FontFace::Ascent(float px) const { return static_cast<float>(impl_->ascent) * Scale(px); }
// stb gives the descent as a negative number; the result here is a positive distance below the
// baseline.
float FontFace::Descent(float px) const { return static_cast<float>(-impl_->descent) * Scale(px); }
float FontFace::LineHeight(float px) const {
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * Scale(px);
}

const GlyphAtlas& FontFace::Atlas(float px) {
  // 23.6 bakes at 24, 2 at 4 and 300 at 128.
  const int baked = std::clamp(static_cast<int>(std::lround(px)), 4, kMaxBakedPx);
  auto it = atlases_.find(baked);
  if (it != atlases_.end()) return *it->second;

  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->bakedPx = baked;
  atlas->serial = NextAtlasSerial();

  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  std::vector<stbtt_packedchar> packed(codepoints.size());

  // Room for every glyph's box with a pixel of padding, in a power-of-two square.
  const float cell = static_cast<float>(baked) * 1.25f + 2.0f;
  // At 16 px a cell is 22 pixels and the 202 characters ask for about 73,000 pixels; 256 squared
  // is 65,536, so the side becomes 512.
  int side = 64;
  while (static_cast<float>(side * side) < cell * cell * static_cast<float>(codepoints.size()) * 0.75f) side *= 2;
  // When the glyphs do not fit, the square is doubled and packed afresh, in at most four tries.
  for (int attempt = 0; attempt < 4; ++attempt) {
    atlas->width = side;
    atlas->height = side;
    atlas->alpha.assign(static_cast<size_t>(side * side), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas->alpha.data(), side, side, 0, 1, nullptr)) break;
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(baked));
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (ok) break;
    side *= 2;
  }

  const float iw = 1.0f / static_cast<float>(atlas->width), ih = 1.0f / static_cast<float>(atlas->height);
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    // Leaving the entry out lets Find fall back to '?'.
    if (stbtt_FindGlyphIndex(&impl_->info, codepoints[i]) == 0) continue;  // not in the font
    BakedGlyph g;
    g.u0 = p.x0 * iw;
    g.v0 = p.y0 * ih;
    g.u1 = p.x1 * iw;
    g.v1 = p.y1 * ih;
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.advance = p.xadvance;
    atlas->glyphs[static_cast<uint32_t>(codepoints[i])] = g;
  }
  const GlyphAtlas& ref = *atlas;
  // The map holds pointers, so the returned reference survives the baking of other sizes.
  atlases_[baked] = std::move(atlas);
  return ref;
}

FontFace* FontLibrary::Get(const std::string& name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;

  auto load = [&](const std::string& file) -> FontFace* {
    auto f = byFile_.find(file);
    if (f != byFile_.end()) return f->second.get();
    std::string error;
    auto face = FontFace::Load(file, error);
    if (!face) {
      Log::Error("UI text: " + error);
      return nullptr;
    }
    FontFace* raw = face.get();
    byFile_[file] = std::move(face);
    return raw;
  };

  FontFace* face = nullptr;
  // Scene data names the font; it may not reach outside the fonts folder.
  const bool safeName = !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                        name.find("..") == std::string::npos;
  if (safeName) {
    const std::string file = assetsDir_ + "/fonts/" + name + ".ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) face = load(file);
  }
  // Also reached when the named file exists but could not be loaded.
  if (!face) {
    face = load(assetsDir_ + "/fonts/" + kDefaultFont + ".ttf");
    if (!face && !warnedDefault_) {
      warnedDefault_ = true;
      Log::Error("UI text: no usable font under " + assetsDir_ + "/fonts; texts are not drawn");
    }
  }
  // A null result is remembered too, so a name is resolved only once.
  byName_[name] = face;
  return face;
}

}  // namespace sniper
