/*
 * Turns pointer events on a UI element into the state of one named button. Down and up events keep
 * a list of the pointer ids on the control, and only its change between empty and non-empty
 * reaches the shared record, which queues it for the next input poll. The tint follows from the
 * same list.
 */
#include "platform/input/TouchButton.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"

namespace sniper {

void TouchButton::Awake() {
  if (!image.Get()) image = gameObject()->GetComponentInChildren<Image>(true);
}

void TouchButton::OnEnable() {
  record_ = InputSystem::Get().RegisterButton(buttonName);
  ApplyTint();
}

// Dropping the record releases the named button at the next poll.
void TouchButton::OnDisable() {
  record_.reset();
  pointers_.clear();
  ApplyTint();
}

void TouchButton::OnPointerDown(const PointerEventData& e) {
  e.Use();
  // A repeated down of one id must not add a second entry: OnPointerUp erases just one, and the
  // button would stay held.
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
  pointers_.push_back(e.pointerId);
  if (pointers_.size() == 1) {
    if (record_) record_->Pressed();
    ApplyTint();
  }
}

void TouchButton::OnPointerUp(const PointerEventData& e) {
  e.Use();
  auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
  // An up for a pointer not in the list, such as one cleared by OnDisable, changes nothing.
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (pointers_.empty()) {
    if (record_) record_->Released();
    ApplyTint();
  }
}

bool TouchButton::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Click;
}

void TouchButton::SetColor(const Color& c) {
  normalColor = c;
  pressedColor.a = c.a;
  ApplyTint();
}

void TouchButton::ApplyTint() {
  if (Image* img = image.Get()) img->color = pressed() ? pressedColor : normalColor;
}

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
  t.Field("buttonName", &TouchButton::buttonName)
      .Field("image", &TouchButton::image)
      .Field("normalColor", &TouchButton::normalColor)
      .Field("pressedColor", &TouchButton::pressedColor);
}
SNIPER_COMPONENT(TouchButton)

}  // namespace sniper
