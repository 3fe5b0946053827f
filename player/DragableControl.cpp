/*
 * Turns pointer events on a control's copy into editor actions: a press selects the entry, and a
 * drag shifts the anchored position. Each handler marks its event as used.
 */
#include "player/DragableControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/UICustomization.h"

namespace sniper {

void DragableControl::OnPointerDown(const PointerEventData& e) {
  if (UICustomization* editor = UICustomization::Instance.Get()) editor->Select(entry);
  e.Use();
}

void DragableControl::OnBeginDrag(const PointerEventData& e) { e.Use(); }

void DragableControl::OnDrag(const PointerEventData& e) {
  RectTransform* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  // Screen pixels to the canvas units the anchored position is in.
  const Canvas* canvas = Canvas::RootCanvasOf(gameObject());
  // Without a canvas or a positive scale factor, pixels count as units. At a scale of 2, a 10
  // pixel drag moves the control 5 units.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  rect->anchoredPosition += e.delta / scale;
  e.Use();
}

// The end of a drag is claimed too, although no handler here acts on it.
bool DragableControl::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
         kind == PointerEventKind::EndDrag;
}

void DragableControl::Reflect(TypeBuilder<DragableControl>& t) { SNIPER_FIELDS(t, DragableControl, entry); }
SNIPER_COMPONENT(DragableControl)

}  // namespace sniper
