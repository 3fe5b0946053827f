#pragma once
// A value between minValue and maxValue set by dragging. The fill rect
// stretches from the start edge to the value (or, for a Filled image, fills
// by the value); the handle rect sits at the value. Dragging follows the
// pointer from the first pixel, inside the handle's (or the fill's) parent.
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sniper {

class Image;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // the value rounds to whole numbers (halves to even)
  UIEventFloat onValueChanged;

  // Always within minValue..maxValue (and whole when asked), even right
  // after those fields change.
  float value() const { return ClampValue(value_); }
  // onValueChanged runs when the clamped value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  float ClampValue(float v) const;

  // Places the fill and the handle for the current value (nothing to do when
  // they already show it).
  void UpdateVisuals();

  void Refresh(bool instant) override;
  bool ClaimsPointerEvent(PointerEventKind kind) const override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void Awake() override;

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  void Set(float v, bool notify);
  void DragTo(const PointerEventData& e);
  int axis() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

  float value_ = 0.0f;
  Vec2 offset_{0.0f, 0.0f};  // where on the handle the pointer took it
  Ref<Image> fillImage_;     // the Image on fillRect, if any
  ObjectId fillImageOf_{};   // the fillRect it was looked up on
  struct Shown {
    float normalized;
    SliderDirection direction;
    ObjectId fill, handle;
    bool filled;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_{};  // what the fill and handle show
  bool shownValid_ = false;
};

}  // namespace sniper
