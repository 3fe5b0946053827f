/*
 * Writes a text label each time the component is enabled, with one line per named button. OnEnable
 * supplies the label and the current bindings, while Describe builds the text from its arguments
 * alone, so it needs no instance.
 */
#include "levels/ControlsList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {
const char* MouseButtonName(int button) {
  switch (button) {
    case 0: return "left mouse button";
    case 1: return "right mouse button";
    case 2: return "middle mouse button";
    default: return "side mouse button";
  }
}
}  // namespace

std::string ControlsList::Describe(const InputBindings& bindings, const std::vector<std::string>& buttons) {
  std::string out;
  for (const std::string& name : buttons) {
    // Collected in the order shown to the player: keys, mouse buttons, gamepad buttons, axes. A
    // name without a binding and a binding without inputs both leave this empty, and both read
    // "not bound".
    std::vector<std::string> inputs;
    if (const ButtonBinding* b = bindings.FindButton(name)) {
      for (KeyCode k : b->keys) inputs.emplace_back(KeyCodeName(k));
      for (int m : b->mouseButtons) inputs.emplace_back(MouseButtonName(m));
      for (GamepadButton g : b->gamepadButtons) inputs.push_back(std::string("gamepad ") + GamepadButtonName(g));
      for (GamepadAxis a : b->gamepadAxes) inputs.push_back(std::string("gamepad ") + GamepadAxisName(a));
    }
    std::string line = name + ": ";
    if (inputs.empty()) line += "not bound";
    for (size_t i = 0; i < inputs.size(); ++i) line += (i ? ", " : "") + inputs[i];
    // The line break goes before every line but the first, so the text has no blank line at its
    // end.
    out += (out.empty() ? "" : "\n") + line;
  }
  return out;
}

void ControlsList::OnEnable() {
  Text* t = list.Get();
  if (!t) {
    Log::Warning("ControlsList on '" + gameObject()->Path() + "': list is not set; nothing shown");
    return;
  }
  t->text = Describe(InputSystem::Get().bindings(), buttons);
}

void ControlsList::Reflect(TypeBuilder<ControlsList>& t) {
  SNIPER_FIELDS(t, ControlsList, list, buttons);
}
SNIPER_COMPONENT(ControlsList)

}  // namespace sniper
