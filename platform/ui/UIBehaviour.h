#pragma once
// Base of the UI components. It adds what the event system asks of the
// built-in controls beyond Behaviour's pointer hooks.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

namespace sniper {

class RectTransform;

class UIBehaviour : public Behaviour {
 public:
  // True when this component takes events of this kind at its object even
  // when it does nothing with them (see PointerEventData.h).
  virtual bool ClaimsPointerEvent(PointerEventKind kind) const { return false; }
  // Sent at pointer down to the component that would take a drag from this
  // press, before any movement (a scroll view stops gliding here).
  virtual void OnInitializePotentialDrag(PointerEventData& e) {}

  // The RectTransform on the same object, or null.
  RectTransform* rectTransform() const;
};

}  // namespace sniper
