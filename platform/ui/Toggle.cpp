/*
 * Keeps an on/off state, shows it by fading a check mark, and keeps its group to one choice. Taps
 * and SetIsOn both end in Set, which tells the group, redraws and then notifies. The group answers
 * by calling Set(false) on the other toggles, which does not call back into it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ToggleGroup.h"

namespace sniper {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Stored before the group is told, so listeners of the toggles being turned off already see this
  // one on. Its own event comes last, after the others are off.
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && isActiveAndEnabled() && isOn_) g->NotifyToggleOn(this, notify);
  Refresh(toggleTransition == ToggleTransition::None);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  group_ = g;
  if (g && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(this);
}

void Toggle::Refresh(bool instant) {
  Selectable::Refresh(instant);
  if (Graphic* check = graphic.Get()) {
    float alpha = isOn_ ? 1.0f : 0.0f;
    bool now = instant || toggleTransition == ToggleTransition::None;
    check->CrossFadeAlpha(alpha, now ? 0.0f : 0.1f, true);
  }
}

bool Toggle::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Click || Selectable::ClaimsPointerEvent(kind);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  // Used before the group is asked, so a tap the group refuses is still consumed.
  e.Use();
  ToggleGroup* g = group_.Get();
  // The last toggle on in a group that needs one stays on.
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  onValueChanged.SetOwner(this, "onValueChanged");
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // The group skips inactive toggles, so one that comes back on must claim its place again. This
  // sends no events.
  if (ToggleGroup* g = group_.Get(); g && isOn_) g->NotifyToggleOn(this, false);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Base<Selectable>()
      .Field("isOn", &Toggle::isOn_)
      .Field("toggleTransition", &Toggle::toggleTransition)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group_)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}
SNIPER_COMPONENT(Toggle)
SNIPER_ENUM(ToggleTransition, "ToggleTransition", {{"None", 0}, {"Fade", 1}})

}  // namespace sniper
