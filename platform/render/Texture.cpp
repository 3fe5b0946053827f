/*
 * Holds images as 8-bit RGBA, four bytes per pixel with the bottom row first, and creates,
 * decodes, edits and samples them on the CPU. Loading runs from the registered loader through
 * LoadFile to LoadMemory, where stb_image decodes and the rows are flipped. Sample builds on
 * GetPixel, which clamps its coordinates.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Assert.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace sniper {

namespace {

// Clamping first keeps the cast in range: 0.2 becomes 51 and 2.0 becomes 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }

struct TextureLoaderRegistrar {
  TextureLoaderRegistrar() {
    Assets::RegisterLoader(typeid(Texture), "Texture",
                           [](const std::string& fullPath, const std::string& assetPath, std::string& error)
                               -> std::shared_ptr<Asset> {
                             auto tex = Texture::LoadFile(fullPath, error);
                             // Searching backwards from position 0 can match only at the start, so
                             // the path is replaced only when it opens the message.
                             if (!tex) {
                               // Name the file as the scene author wrote it.
                               if (error.rfind(fullPath, 0) == 0) error = assetPath + error.substr(fullPath.size());
                               return nullptr;
                             }
                             return tex;
                           });
  }
};
TextureLoaderRegistrar s_textureLoader;

}  // namespace

std::shared_ptr<Texture> Texture::Create(int w, int h, const std::vector<uint8_t>& rgba) {
  SNIPER_ASSERT(w > 0 && h > 0, "texture size must be positive");
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  // Widened before multiplying, so a large image does not overflow int.
  size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (rgba.empty()) {
    // Without data the texture starts as transparent black.
    t->pixels.assign(bytes, 0);
  } else {
    SNIPER_ASSERT(rgba.size() == bytes, "texture data must hold width*height*4 bytes");
    t->pixels = rgba;
  }
  return t;
}

std::shared_ptr<Texture> Texture::Create(int w, int h, const Color& fill) {
  auto t = Create(w, h);
  const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < t->pixels.size(); i += 4) std::memcpy(&t->pixels[i], px, 4);
  return t;
}

// Built on the first call and shared by every caller, so writing to its pixels would change it for
// all of them.
const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = Create(1, 1, Color::White());
    t->path = "builtin:white";
    return t;
  }();
  return white;
}

std::shared_ptr<Texture> Texture::LoadMemory(const uint8_t* data, size_t size, const std::string& name,
                                             std::string& error) {
  int w = 0, h = 0, channels = 0;
  // stb_image takes the length as an int, so the limit must be checked before the cast.
  if (size > static_cast<size_t>(INT32_MAX)) {
    error = name + ": file too large";
    return nullptr;
  }
  // The last argument asks for four channels whatever the file holds, which is why the copy below
  // can assume width * 4 bytes per row.
  stbi_uc* img = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!img) {
    const char* why = stbi_failure_reason();
    error = name + ": cannot decode image (" + (why ? why : "unknown format") + ")";
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.resize(static_cast<size_t>(w) * h * 4);
  // Files store the top row first; we keep the bottom row first (v = 0).
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, destination row 0 takes source row 2 and row 2 takes source row 0.
  for (int y = 0; y < h; ++y) std::memcpy(&t->pixels[static_cast<size_t>(y) * row], img + (h - 1 - y) * row, row);
  stbi_image_free(img);
  return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!DataFile::ReadBytes(file, bytes, error)) return nullptr;
  if (bytes.empty()) {
    error = file + ": empty file";
    return nullptr;
  }
  return LoadMemory(bytes.data(), bytes.size(), file, error);
}

Color Texture::GetPixel(int x, int y) const {
  if (width <= 0 || height <= 0) return Color::Clear();
  x = Mathf::Clamp(x, 0, width - 1);
  y = Mathf::Clamp(y, 0, height - 1);
  // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  // Writes outside the image are dropped, not clamped as in GetPixel, so they cannot smear onto
  // the edge pixels.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::Sample(Vec2 uv) const {
  if (width <= 0 || height <= 0) return Color::Clear();
  if (wrapMode == TextureWrapMode::Repeat) {
    // Subtracting the floor also works below zero: -0.25 becomes 0.75.
    uv.x -= std::floor(uv.x);
    uv.y -= std::floor(uv.y);
  } else {
    uv = glm::clamp(uv, Vec2(0.0f), Vec2(1.0f));
  }
  // Texel centres sit at (i + 0.5) / size.
  float fx = uv.x * width - 0.5f, fy = uv.y * height - 0.5f;
  // Adding 0.5 cancels the half-texel shift above. A clamped u of 1 yields index width, which
  // GetPixel brings back to the last column.
  if (filterMode == FilterMode::Point) return GetPixel(Mathf::FloorToInt(fx + 0.5f), Mathf::FloorToInt(fy + 0.5f));
  // At width 4, u = 0.5 gives fx = 1.5, so texels 1 and 2 are mixed half and half.
  int x0 = Mathf::FloorToInt(fx), y0 = Mathf::FloorToInt(fy);
  float tx = fx - x0, ty = fy - y0;
  auto wrap = [&](int v, int n) {
    // At u = 0, x0 is -1, and C++ keeps the sign in a remainder, so n is added: with n = 4 the
    // result is 3, the opposite edge. Clamping gives 0 instead.
    if (wrapMode == TextureWrapMode::Repeat) return ((v % n) + n) % n;
    return Mathf::Clamp(v, 0, n - 1);
  };
  Color c00 = GetPixel(wrap(x0, width), wrap(y0, height)), c10 = GetPixel(wrap(x0 + 1, width), wrap(y0, height));
  Color c01 = GetPixel(wrap(x0, width), wrap(y0 + 1, height)), c11 = GetPixel(wrap(x0 + 1, width), wrap(y0 + 1, height));
  auto lerp = [](const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
  };
  // Blends along x in both rows first, then between the rows along y.
  return lerp(lerp(c00, c10, tx), lerp(c01, c11, tx), ty);
}

}  // namespace sniper
