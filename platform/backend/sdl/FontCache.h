#pragma once
// TrueType fonts for UI text (stb_truetype): metrics for the layout and a
// glyph atlas baked per pixel size. CPU only; the UI renderer uploads an
// atlas when its revision is new to it.
//
// A Text's font name resolves to assets/fonts/<name>.ttf, and to the shipped
// DejaVuSans.ttf when there is no such file (scenes name "Arial").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/TextLayout.h"

namespace sniper {

struct BakedGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;    // atlas texture coordinates, v down the bitmap
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // quad from the pen, pixels at the baked size, +y down
  float advance = 0;
};

struct GlyphAtlas {
  int bakedPx = 0;           // size the bitmap was rendered at
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // width * height coverage, top row first
  std::map<uint32_t, BakedGlyph> glyphs;
  uint32_t serial = 0;       // unique per atlas, for the texture cache

  // The glyph, or the replacement glyph ('?') for characters not baked.
  const BakedGlyph* Find(uint32_t codepoint) const;
};

class FontFace final : public GlyphMetrics {
 public:
  // Null with a reason naming the file when it cannot be read as a font.
  static std::shared_ptr<FontFace> Load(const std::string& file, std::string& error);
  ~FontFace() override;

  float Advance(uint32_t codepoint, float px) const override;
  float Kerning(uint32_t left, uint32_t right, float px) const override;
  float Ascent(float px) const override;
  float Descent(float px) const override;
  float LineHeight(float px) const override;

  // Baked on first use; sizes above kMaxBakedPx reuse that atlas scaled up.
  const GlyphAtlas& Atlas(float px);
  static constexpr int kMaxBakedPx = 128;
  const std::string& file() const { return file_; }

 private:
  FontFace() = default;
  float Scale(float px) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

class FontLibrary {
 public:
  explicit FontLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  // Never null while the default font can be read; otherwise logs once and returns null.
  FontFace* Get(const std::string& name);
  static constexpr const char* kDefaultFont = "DejaVuSans";

 private:
  std::string assetsDir_;
  std::map<std::string, FontFace*> byName_;
  std::map<std::string, std::shared_ptr<FontFace>> byFile_;
  bool warnedDefault_ = false;
};

}  // namespace sniper
