/*
 * Keeps a set of toggles to a single choice without storing a member list. Each query searches the
 * scene for toggles that name this group, so joining or leaving needs no registration here.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Toggle.h"

namespace sniper {

// Inactive or disabled toggles are left out and keep their state until Toggle::OnEnable settles
// it.
std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : GameObject::FindObjectsOfType<Toggle>())
    if (t->group() == this && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* t : Toggles()) {
    if (t == toggle) continue;
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  // Listeners called in the loop see switching off allowed; the former setting returns afterwards.
  // All members end up off, whatever that setting is.
  bool old = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) {
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

// The first toggle in the list wins: with A off and B and C on, B stays on and C goes off. With
// none on, A is turned on unless allowSwitchOff is set.
void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> all = Toggles();
  if (all.empty()) return;
  std::vector<Toggle*> on;
  for (Toggle* t : all)
    if (t->isOn()) on.push_back(t);
  if (on.empty() && !allowSwitchOff) {
    all.front()->SetIsOn(true);
  } else if (on.size() > 1) {
    NotifyToggleOn(on.front());
  }
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
  t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff)
      .Method("EnsureValidState", &ToggleGroup::EnsureValidState);
}
SNIPER_COMPONENT(ToggleGroup)

}  // namespace sniper
