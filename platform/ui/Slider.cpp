/*
 * Turns presses and drags into a value within a range and shows it by moving the anchors of a fill
 * and a handle. A pointer position goes through DragTo, which makes it a fraction of the parent's
 * length, then through SetNormalizedValue and SetValue to Set, which stores, redraws and notifies.
 * Refresh repeats the drawing step, so limits or a direction changed without Set still reach the
 * screen. The press sets offset_, which the drags after it subtract.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

namespace sniper {

// The ends are sorted first, so minValue may be the larger one. With limits 0 and 10 and
// wholeNumbers on, 3.6 gives 4 and 12.6 gives 10.
float Slider::ClampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float c = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) c = static_cast<float>(Mathf::RoundToInt(c));
  return c;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float newValue = ClampValue(v);
  // The old value is read through the current limits too. If 5 is stored and maxValue drops to 3,
  // Set(3) stores 3 but finds the old value already 3 and sends no event.
  float old = value();
  value_ = newValue;
  // The same value again (a health bar set every tick) changes nothing.
  if (newValue == old) return;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(newValue);
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  RectTransform* fill = fillRect.Get();
  // Looked up when the fill changes, not at every refresh.
  if (fill && (fillImageOf_ != fillRect.id() || !fillImage_.Get())) {
    fillImageOf_ = fillRect.id();
    fillImage_ = fill->GetComponent<Image>();
  }
  Image* image = fill ? fillImage_.Get() : nullptr;
  const bool filled = image && image->type == ImageType::Filled;
  // The fill and handle are driven by the slider alone: placed for the same
  // value, direction and parts, they are where they were left.
  const Shown shown{n, direction, fillRect.id(), handleRect.id(), filled};
  if (shownValid_ && shown == shown_) return;
  shown_ = shown;
  shownValid_ = true;
  if (fill) {
    Vec2 mn{0.0f, 0.0f}, mx{1.0f, 1.0f};
    // A Filled image keeps anchors spanning the whole parent and shows n by fillAmount; other
    // fills are resized. Reversed, n = 0.25 covers 0.75 to 1.
    if (filled) {
      image->fillAmount = n;
    } else if (reversed()) {
      mn[a] = 1.0f - n;
    } else {
      mx[a] = n;
    }
    fill->anchorMin = mn;
    fill->anchorMax = mx;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 mn{0.0f, 0.0f}, mx{1.0f, 1.0f};
    // Equal anchors pin the handle to one point along the slider; across it, they still span the
    // parent.
    mn[a] = mx[a] = reversed() ? 1.0f - n : n;
    handle->anchorMin = mn;
    handle->anchorMax = mx;
  }
}

void Slider::Refresh(bool instant) {
  Selectable::Refresh(instant);
  UpdateVisuals();
}

bool Slider::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag ||
         Selectable::ClaimsPointerEvent(kind);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

// Measured in the parent, since the anchors are fractions of it. For an area starting at -100 and
// 200 long, a pointer at 60 with offset 10 gives (60 - 10 + 100) / 200 = 0.75, or 0.25 when
// reversed.
void Slider::DragTo(const PointerEventData& e) {
  RectTransform* ref = handleRect.Get() ? handleRect.Get() : fillRect.Get();
  Transform* parent = ref ? ref->transform()->parent() : nullptr;
  if (!parent) return;
  RectLayout area = RectTransform::LayoutOf(parent->gameObject());
  Vec2 local;
  if (!area.ScreenToLocal(e.position, local)) return;
  int a = axis();
  float size = area.rect.size()[a];
  if (size <= 0.0f) return;
  float n = Mathf::Clamp01((local[a] - offset_[a] - area.rect.min()[a]) / size);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsPressedBy(e)) return;
  e.Use();
  // Cleared at each accepted press, so an earlier grab of the handle does not shift a press on the
  // track.
  offset_ = {0.0f, 0.0f};
  RectTransform* handle = handleRect.Get();
  Vec2 onHandle;
  if (handle && handle->gameObject()->activeInHierarchy() && handle->ContainsScreenPoint(e.position) &&
      handle->ScreenPointToLocalPoint(e.position, onHandle)) {
    // Taken by the handle: it keeps its place under the finger instead of jumping.
    offset_ = onHandle - handle->rect().center();
  } else {
    DragTo(e);
  }
}

void Slider::OnBeginDrag(const PointerEventData& e) {
  if (IsPressedBy(e)) e.Use();
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!IsPressedBy(e)) return;
  e.Use();
  DragTo(e);
}

void Slider::OnEndDrag(const PointerEventData& e) {
  if (IsPressedBy(e)) e.Use();
}

void Slider::Awake() {
  Selectable::Awake();
  onValueChanged.SetOwner(this, "onValueChanged");
}

// "value" is bound to value_ itself, not to Set, so it may hold a number outside the limits;
// value() clamps it on reading.
void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Base<Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue)
      .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}
SNIPER_COMPONENT(Slider)
SNIPER_ENUM(SliderDirection, "SliderDirection",
            {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})

}  // namespace sniper
