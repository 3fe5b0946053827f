#pragma once
// A pressable control: a tap that goes down and comes up on it runs onClick.
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sniper {

class Button : public Selectable {
 public:
  UIEvent onClick;

  // Runs onClick as a tap would, if the button is active and interactable.
  void Press();

  bool ClaimsPointerEvent(PointerEventKind kind) const override;
  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;

  static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace sniper
