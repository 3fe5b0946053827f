/*
 * Feeds the movement of one finger into two named axes. A down event picks the finger, each drag
 * event of that finger adds its scaled delta to the axis records, and the up event frees the pad
 * for another. No position is kept, so a resting finger adds nothing.
 */
#include "platform/input/TouchPad.h"

#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace sniper {

void TouchPad::OnEnable() {
  horizontal_ = InputSystem::Get().RegisterAxis(horizontalAxisName);
  vertical_ = InputSystem::Get().RegisterAxis(verticalAxisName);
}

void TouchPad::OnDisable() {
  horizontal_.reset();
  vertical_.reset();
  // Forgets the finger, so its later drags are ignored until a new down event.
  pointerId_ = kNoPointer;
}

void TouchPad::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void TouchPad::OnPointerDown(const PointerEventData& e) {
  e.Use();
  if (!held()) pointerId_ = e.pointerId;
}

void TouchPad::OnDrag(const PointerEventData& e) {
  e.Use();
  if (e.pointerId != pointerId_ || !horizontal_) return;
  // Reference pixels, so the same swipe turns as far on every screen.
  float scale = 1.0f;
  if (Graphic* g = GetComponent<Graphic>())
    if (Canvas* c = g->canvas()) scale = c->scaleFactor();
  // With a scale of 1.5 and a sensitivity of 0.1, a drag of 30 screen pixels is 20 reference
  // pixels and adds 2 axis units.
  Vec2 d = e.delta / (scale > 0.0f ? scale : 1.0f) * sensitivity;
  horizontal_->AddDelta(d.x);
  vertical_->AddDelta(invertY ? -d.y : d.y);
}

void TouchPad::OnPointerUp(const PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId_) pointerId_ = kNoPointer;
}

bool TouchPad::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind != PointerEventKind::Enter && kind != PointerEventKind::Exit;
}

void TouchPad::Reflect(TypeBuilder<TouchPad>& t) {
  t.Field("horizontalAxisName", &TouchPad::horizontalAxisName)
      .Field("verticalAxisName", &TouchPad::verticalAxisName)
      .Field("sensitivity", &TouchPad::sensitivity)
      .Field("invertY", &TouchPad::invertY);
}
SNIPER_COMPONENT(TouchPad)

}  // namespace sniper
