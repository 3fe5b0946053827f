#pragma once
// A control's copy on the layout editor's canvas: a press selects its entry
// in the editor (the sliders then size and fade it) and a drag moves it,
// following the finger in canvas units.
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class DragableControl : public UIBehaviour {
 public:
  int entry = 0;  // its index in UICustomization.uiButtons

  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  bool ClaimsPointerEvent(PointerEventKind kind) const override;

  static void Reflect(TypeBuilder<DragableControl>& t);
};

}  // namespace sniper
