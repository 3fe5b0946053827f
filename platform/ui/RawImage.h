#pragma once
// A whole texture (or the uvRect part of it) drawn into the element's rect.
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace sniper {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;  // null draws plain `color`
  Vec4 uvRect{0, 0, 1, 1};           // x, y, width, height in texture coordinates

  bool PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const override;
  static void Reflect(TypeBuilder<RawImage>& t);
};

}  // namespace sniper
