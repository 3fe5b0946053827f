#pragma once
// A scroll view: dragging moves `content` inside `viewport`. Elastic
// movement lets the content be pulled past its edges and springs it back;
// Clamped stops it at the edges. After a release the content glides on with
// `velocity`, slowing by decelerationRate per second. A drag starts only
// once the pointer has moved EventSystem::pixelDragThreshold pixels, so a
// tap on a button inside the list still clicks it.
#include <climits>

#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIEvent.h"

namespace sniper {

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public UIBehaviour {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's rect
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;        // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  Vec2 velocity{0.0f, 0.0f};       // content units per second
  UIEventVec2 onValueChanged;      // normalized position, when the content moved

  // 0..1 per axis: 0 shows the left/bottom end of the content, 1 the right/top.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = {0.0f, 0.0f}; }
  bool isDragging() const { return dragPointer_ != kNoPointer; }

  bool ClaimsPointerEvent(PointerEventKind kind) const override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void Awake() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<ScrollRect>& t);

 private:
  static constexpr int kNoPointer = INT_MIN;
  struct Bounds {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 size() const { return max - min; }
  };
  RectLayout ViewLayout() const;
  // View and content bounds in the view's units.
  bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalized(float value, int axis);

  int dragPointer_ = kNoPointer;
  Vec2 pointerStartLocal_{0.0f};
  Vec2 contentStartPosition_{0.0f};
  Vec2 prevPosition_{0.0f};
  bool hasPrev_ = false;
};

}  // namespace sniper
