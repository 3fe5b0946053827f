#pragma once
// Placement of a UI element inside its parent's rect, as anchors, pivot,
// position and size. The parent rect is the parent's RectTransform rect (an
// object without one passes its parent's rect through), and at the top the
// canvas rect: the screen in canvas units (screen pixels / scale factor).
//
// The element's Transform follows: its local position is kept at the pivot's
// place in the parent (relative to the parent's pivot), so moving the
// Transform (a tween, SetParent keeping the world position, SetPosition with
// a screen point under an overlay canvas) moves anchoredPosition with it the
// next time the layout is read. Local scale and rotation come from the
// Transform. All geometry queries compute from the current fields.
// Under a world-space canvas "screen" reads as the canvas plane (canvas
// units, origin at the canvas's pivot): Canvas::canvasToWorld() takes it into
// the world, and the Transforms placed this way sit there in the world too.
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class RectTransform : public UIBehaviour {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vec2 anchorMin{0.5f, 0.5f};        // 0..1 of the parent rect
  Vec2 anchorMax{0.5f, 0.5f};        // 0..1 of the parent rect
  Vec2 pivot{0.5f, 0.5f};            // 0..1 of this rect
  Vec2 anchoredPosition{0.0f, 0.0f}; // pivot from its anchor point, parent units
  Vec2 sizeDelta{100.0f, 100.0f};    // size minus the anchors' span, parent units

  // Corners relative to the anchor corners.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rect in own units, origin at the pivot.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right: screen pixels with
  // z = 0 under an overlay canvas, world metres under a world-space one.
  void GetWorldCorners(Vec3 corners[4]) const;
  Rect GetScreenRect() const;
  RectLayout layout() const;
  bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Placement of any object under a canvas (the screen, for objects under none).
  static RectLayout LayoutOf(const GameObject* go);
  // One step down the tree: this element placed in its parent's layout.
  RectLayout LayoutIn(const RectLayout& parent) const;
  // An object without a RectTransform fills its parent's rect.
  static RectLayout PassThroughLayout(const GameObject* go, const RectLayout& parent);
  // Screen pixels, pivot at the centre.
  static RectLayout ScreenLayout();

  // Places the Transform at once, so a Transform move made before the first
  // draw (a tween started in Start) is taken over rather than overwritten.
  void OnEnable() override;

  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  Vec2 SyncAnchoredPosition() const;

  mutable Vec2 syncedLocal_{0.0f, 0.0f};
  mutable bool synced_ = false;
};

}  // namespace sniper
