#pragma once
// A 2D RGBA8 image held in memory. The back-end uploads it and re-uploads when
// `revision` changes. Rows run bottom to top (row 0 is the bottom of the
// image, v = 0), as texture coordinates and sprite rects count them; files are
// flipped on load.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"

namespace sniper {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, bottom row first
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  bool mipmaps = true;
  uint32_t revision = 1;  // bumped by Apply(); the back-end re-uploads on change

  // A generated texture; rgba must hold w*h*4 bytes (bottom row first), or be
  // empty for a transparent black one.
  static std::shared_ptr<Texture> Create(int w, int h, const std::vector<uint8_t>& rgba = {});
  static std::shared_ptr<Texture> Create(int w, int h, const Color& fill);
  // The shared 1x1 opaque white texture, used where a material has none.
  static const std::shared_ptr<Texture>& White();

  // PNG, JPG (anything stb_image reads). Null with a reason naming the file.
  static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);
  static std::shared_ptr<Texture> LoadMemory(const uint8_t* data, size_t size, const std::string& name,
                                             std::string& error);

  Color GetPixel(int x, int y) const;  // clamped to the image
  void SetPixel(int x, int y, const Color& c);
  // Bilinear sample at uv with the wrap mode applied.
  Color Sample(Vec2 uv) const;
  void Apply() { ++revision; }

  Vec2 texelSize() const { return {width > 0 ? 1.0f / width : 0.0f, height > 0 ? 1.0f / height : 0.0f}; }
};

}  // namespace sniper
