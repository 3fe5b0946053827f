#pragma once
// A rectangle of a texture drawn by the UI: pixel rect, pivot and nine-slice
// border. Loading "textures/x.png" as a Sprite gives the whole texture; a
// "*.json" sprite file names the texture and its rect:
//   {"texture": "textures/atlas.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//    "border": [left, bottom, right, top], "pixelsPerUnit": 100}
#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace sniper {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  Vec4 rect{0, 0, 0, 0};     // x, y, width, height in pixels from the bottom-left of the texture
  Vec2 pivot{0.5f, 0.5f};    // 0..1 within the rect
  Vec4 border{0, 0, 0, 0};   // left, bottom, right, top in pixels (nine-slice)
  float pixelsPerUnit = 100.0f;
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec4 rect, Vec2 pivot = {0.5f, 0.5f},
                                        Vec4 border = {0, 0, 0, 0});
  // The whole texture (white 1x1 when null).
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

  // Texture coordinates of the rect: u0, v0, u1, v1.
  Vec4 uv() const;
  Vec2 size() const { return {rect.z, rect.w}; }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace sniper
