/*
 * Turns one finger's position on the stick's base into a knob offset and a pair of axis values.
 * Down and drag events go through MoveTo, which limits the offset, applies the dead zone and
 * publishes; up, end of drag and disabling go through Release, which zeroes everything. pointerId_
 * decides whose events count, and the axis records exist only while the component is enabled.
 */
#include "platform/input/TouchJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"

namespace sniper {

void TouchJoystick::Awake() {
  if (!knob.Get()) {
    for (Transform* c = transform()->firstChild(); c && !knob.Get(); c = c->nextSibling())
      knob = c->gameObject()->GetComponent<RectTransform>();
  }
  // The knob's rest position is read once here; MoveTo adds its offset to it and Release returns
  // to it.
  if (RectTransform* k = knob.Get()) knobHome_ = k->anchoredPosition;
}

void TouchJoystick::OnEnable() {
  if (axesToUse != JoystickAxes::OnlyVertical) horizontal_ = InputSystem::Get().RegisterAxis(horizontalAxisName);
  if (axesToUse != JoystickAxes::OnlyHorizontal) vertical_ = InputSystem::Get().RegisterAxis(verticalAxisName);
}

void TouchJoystick::OnDisable() {
  // Release must come before the resets, while Publish still has records to write the zeros to.
  Release();
  horizontal_.reset();
  vertical_.reset();
}

// The knob follows the finger from the first pixel, not after the drag threshold.
void TouchJoystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void TouchJoystick::OnPointerDown(const PointerEventData& e) {
  e.Use();
  if (held()) return;
  pointerId_ = e.pointerId;
  MoveTo(e.position);
}

void TouchJoystick::OnBeginDrag(const PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId_) MoveTo(e.position);
}

void TouchJoystick::OnDrag(const PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId_) MoveTo(e.position);
}

void TouchJoystick::OnPointerUp(const PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId_) Release();
}

void TouchJoystick::OnEndDrag(const PointerEventData& e) {
  e.Use();
  // Whichever of pointer up and end of drag arrives first frees the stick; the other then no
  // longer matches pointerId_.
  if (e.pointerId == pointerId_) Release();
}

bool TouchJoystick::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind != PointerEventKind::Enter && kind != PointerEventKind::Exit;
}

void TouchJoystick::MoveTo(Vec2 screenPosition) {
  RectTransform* base = rectTransform();
  Vec2 local;
  if (!base || movementRange <= 0.0f || !base->ScreenPointToLocalPoint(screenPosition, local)) return;
  Vec2 offset = local - base->rect().center();
  if (axesToUse == JoystickAxes::OnlyHorizontal) offset.y = 0.0f;
  if (axesToUse == JoystickAxes::OnlyVertical) offset.x = 0.0f;
  float length = glm::length(offset);
  if (length > movementRange) {
    // Shortens the offset but keeps its direction: with a range of 100, (300, 400) has length 500
    // and becomes (60, 80).
    offset *= movementRange / length;
    length = movementRange;
  }
  if (RectTransform* k = knob.Get()) k->anchoredPosition = knobHome_ + offset;

  float t = length / movementRange;  // 0..1
  // The upper limit of 0.99 keeps the divisor 1 - dz above zero.
  float dz = Mathf::Clamp(deadZone, 0.0f, 0.99f);
  // A finger exactly at the centre ends here, so the division by length below never meets zero.
  if (t <= dz || length == 0.0f) {
    value_ = Vec2(0, 0);
  } else {
    // Direction times rescaled distance: with a dead zone of 0.2, t = 0.6 gives a magnitude of 0.4
    // / 0.8 = 0.5, and t = 1 gives 1.
    value_ = offset / length * ((t - dz) / (1.0f - dz));
  }
  Publish();
}

void TouchJoystick::Release() {
  pointerId_ = kNoPointer;
  value_ = Vec2(0, 0);
  if (RectTransform* k = knob.Get()) k->anchoredPosition = knobHome_;
  Publish();
}

void TouchJoystick::Publish() {
  // A record is null when axesToUse leaves that axis out.
  if (horizontal_) horizontal_->Update(value_.x);
  if (vertical_) vertical_->Update(value_.y);
}

void TouchJoystick::SetColor(const Color& c) {
  for (Image* img : gameObject()->GetComponentsInChildren<Image>(true)) img->color = c;
}

void TouchJoystick::Reflect(TypeBuilder<TouchJoystick>& t) {
  t.Field("horizontalAxisName", &TouchJoystick::horizontalAxisName)
      .Field("verticalAxisName", &TouchJoystick::verticalAxisName)
      .Field("axesToUse", &TouchJoystick::axesToUse)
      .Field("movementRange", &TouchJoystick::movementRange)
      .Field("deadZone", &TouchJoystick::deadZone)
      .Field("knob", &TouchJoystick::knob);
}
SNIPER_COMPONENT(TouchJoystick)
SNIPER_ENUM(JoystickAxes, "JoystickAxes", {{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}})

}  // namespace sniper
