/*
 * Draws the element as a single quad in screen space, its corners paired with the matching corners
 * of uvRect.
 */
#include "platform/core/Reflection.h"
#include "platform/ui/RawImage.h"

namespace sniper {

bool RawImage::PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const {
  item.kind = UIDrawKind::RawImage;
  item.texture = texture;
  item.vertices.clear();
  const Rect& r = layout.rect;
  Vec2 uv0{uvRect.x, uvRect.y}, uv1{uvRect.x + uvRect.z, uvRect.y + uvRect.w};
  UIVertex bl{layout.ToScreen(r.min()), uv0};
  UIVertex tl{layout.ToScreen({r.xMin(), r.yMax()}), {uv0.x, uv1.y}};
  UIVertex tr{layout.ToScreen(r.max()), uv1};
  UIVertex br{layout.ToScreen({r.xMax(), r.yMin()}), {uv1.x, uv0.y}};
  // Two triangles that share the bl-tr diagonal. A uvRect of {0.5, 0, 0.5, 1} gives u from 0.5 to
  // 1, the right half.
  item.vertices = {bl, tl, tr, tr, br, bl};
  return true;
}

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  t.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}
SNIPER_COMPONENT(RawImage)

}  // namespace sniper
