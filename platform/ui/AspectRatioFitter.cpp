/*
 * Resizes a rect to a width-to-height ratio, deriving one side from the other or fitting within or
 * covering the parent, or the screen when there is none. The parent modes also overwrite anchors
 * and position.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace sniper {

void AspectRatioFitter::Fit() {
  RectTransform* rt = rectTransform();
  // The negated comparison rejects a NaN ratio as well as zero and negatives.
  if (!rt || aspectMode == AspectMode::None || !(aspectRatio > 0)) return;
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      Transform* parent = transform()->parent();
      const Vec2 p = parent ? RectTransform::LayoutOf(parent->gameObject()).rect.size()
                            : RectTransform::ScreenLayout().rect.size();
      if (!(p.x > 0) || !(p.y > 0)) return;
      // Wider than the ratio: the height decides when fitting, the width when covering.
      const bool parentWider = p.x / p.y > aspectRatio;
      // With ratio 16:9 and a 2000x900 parent, parentWider is true: fitting takes the height and
      // gives 1600x900, covering takes the width and gives 2000x1125.
      const bool byHeight = (aspectMode == AspectMode::FitInParent) == parentWider;
      const Vec2 size = byHeight ? Vec2(p.y * aspectRatio, p.y) : Vec2(p.x, p.x / aspectRatio);
      rt->anchorMin = Vec2(0.0f);
      rt->anchorMax = Vec2(1.0f);
      rt->anchoredPosition = Vec2(0.0f);
      // The anchors span the parent, so this holds the difference from its size: -400, 0 for
      // 1600x900 in 2000x900.
      rt->sizeDelta = size - p;
      return;
    }
    case AspectMode::None:
      return;
  }
}

void AspectRatioFitter::Reflect(TypeBuilder<AspectRatioFitter>& t) {
  t.Field("aspectMode", &AspectRatioFitter::aspectMode).Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}
SNIPER_COMPONENT(AspectRatioFitter)
SNIPER_ENUM(AspectMode, "AspectMode",
            {{"None", 0}, {"WidthControlsHeight", 1}, {"HeightControlsWidth", 2}, {"FitInParent", 3},
             {"EnvelopeParent", 4}})

}  // namespace sniper
