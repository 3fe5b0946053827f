/*
 * Keeps one rig out of a list active. Start applies the configured index and Update turns number
 * keys into indices; both go through Pick, which does the switching.
 */
#include "player/ControllerPicker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"

namespace sniper {

namespace {
constexpr KeyCode kKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                             KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
}  // namespace

// Applying the initial choice also puts away the other rigs that the scene left active.
void ControllerPicker::Start() { Pick(current); }

void ControllerPicker::Update() {
  InputSystem& input = InputSystem::Get();
  // Bounded by both lists: with three rigs, keys 4 to 9 are ignored, and a tenth rig has no key.
  for (size_t i = 0; i < rigs.size() && i < std::size(kKeys); ++i)
    if (input.GetKeyDown(kKeys[i])) Pick(static_cast<int>(i));
}

void ControllerPicker::Pick(int index) {
  // A bad index is refused before current changes, so the rig in play stays.
  if (index < 0 || index >= static_cast<int>(rigs.size())) {
    Log::Warning(Str("ControllerPicker: no rig ", index));
    return;
  }
  current = index;
  // Off first, so two cameras never claim the view at once.
  for (size_t i = 0; i < rigs.size(); ++i)
    if (GameObject* r = rigs[i].Get(); r && static_cast<int>(i) != index) r->SetActive(false);
  if (GameObject* r = rigs[static_cast<size_t>(index)].Get()) r->SetActive(true);
}

void ControllerPicker::Reflect(TypeBuilder<ControllerPicker>& t) {
  SNIPER_FIELDS(t, ControllerPicker, rigs, current).Method("Pick", &ControllerPicker::Pick);
}
SNIPER_COMPONENT(ControllerPicker)

}  // namespace sniper
