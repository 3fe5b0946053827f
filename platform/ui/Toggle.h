#pragma once
// An on/off control. A tap flips it; in a ToggleGroup turning one on turns
// the others off. Its `graphic` (the check mark) is shown only while on.
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sniper {

class ToggleGroup;

enum class ToggleTransition { None = 0, Fade = 1 };

class Toggle : public Selectable {
 public:
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;  // shown while on
  UIEventBool onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the state; onValueChanged runs when it changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void Refresh(bool instant) override;
  bool ClaimsPointerEvent(PointerEventKind kind) const override;
  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<Toggle>& t);

 private:
  void Set(bool value, bool notify);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace sniper
