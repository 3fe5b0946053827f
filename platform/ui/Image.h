#pragma once
// A sprite drawn into the element's rect: stretched (Simple), nine-sliced by
// the sprite's border (Sliced), or partly drawn as a bar or a clock sweep
// (Filled). No sprite draws plain `color`.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace sniper {

class Image : public Graphic {
 public:
  // fillOrigin values per fill method.
  enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
  enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
  enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
  enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;  // shown instead of sprite while set (sprite-swap transitions)
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;  // Simple and Filled: fit the sprite's proportions inside the rect
  bool fillCenter = true;       // Sliced: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;      // 0..1
  bool fillClockwise = true;
  int fillOrigin = 0;           // see the origin enums above
  float pixelsPerUnitMultiplier = 1.0f;  // Sliced: larger makes the border thinner

  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // Sizes the rect to the sprite's pixels at the canvas's pixels per unit.
  void SetNativeSize();

  // Triangles in the element's local units (positions) and texture uv.
  void BuildMesh(const Rect& rect, Vec2 pivot, float canvasPixelsPerUnit, std::vector<UIVertex>& out) const;

  bool PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const override;
  void Awake() override;

  static void Reflect(TypeBuilder<Image>& t);
};

// Texture coordinates of a sprite's rect: u0, v0, u1, v1.
Vec4 SpriteUV(const Sprite* sprite);

}  // namespace sniper
