/*
 * Runs onClick from two places, a left click event and a direct call to Press, and in both only
 * while the control is interactable.
 */
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace sniper {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

bool Button::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Click || Selectable::ClaimsPointerEvent(kind);
}

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  // Marked as used before the listeners run, so it is settled whatever they do.
  e.Use();
  onClick.Invoke();
}

void Button::Awake() {
  Selectable::Awake();
  onClick.SetOwner(this, "onClick");
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}
SNIPER_COMPONENT(Button)

}  // namespace sniper
