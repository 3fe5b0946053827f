#pragma once
// Which device inputs feed which named buttons and axes. Read from
// assets/input/bindings.json, a file a person can read and edit:
//
//   { "buttons": { "Fire": { "keys": ["LeftCtrl"], "mouse": [0], "gamepad": ["RightTrigger"] } },
//     "axes":    { "Horizontal": { "negative": ["A", "Left"], "positive": ["D", "Right"],
//                                  "gamepadAxis": "LeftX", "sensitivity": 3, "gravity": 3, "snap": true } } }
//
// Button fields: keys (key names), mouse (button numbers 0..4), gamepad
// (gamepad button names, or axis names that press at gamepadThreshold).
// Axis fields: negative/positive (keys), gamepadNegative/gamepadPositive
// (gamepad buttons), gamepadAxis, mouse ("X", "Y" or "Wheel"), scale,
// deadZone, invert, sensitivity, gravity, snap. Every entry may carry a
// "comment" string. An entry with no device source is still a known name,
// fed only by on-screen controls and scenarios.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/InputCodes.h"

namespace sniper {

struct ButtonBinding {
  std::string name;
  std::vector<KeyCode> keys;
  std::vector<int> mouseButtons;             // 0 left, 1 right, 2 middle, 3 and 4 side buttons
  std::vector<GamepadButton> gamepadButtons;
  std::vector<GamepadAxis> gamepadAxes;      // held while the axis reads at least gamepadThreshold
  float gamepadThreshold = 0.5f;             // axis units, 0..1
};

enum class MouseAxis { None, X, Y, Wheel };

struct AxisBinding {
  std::string name;
  // Digital sources: each side reads 1 while any of its inputs is held.
  std::vector<KeyCode> negativeKeys;
  std::vector<KeyCode> positiveKeys;
  std::vector<GamepadButton> negativeButtons;
  std::vector<GamepadButton> positiveButtons;
  // Analog sources, passed through directly.
  std::optional<GamepadAxis> gamepadAxis;
  MouseAxis mouse = MouseAxis::None;
  float scale = 1.0f;     // multiplies the analog sources (mouse pixels, wheel notches, stick units)
  float deadZone = 0.0f;  // stick readings of smaller magnitude count as 0
  bool invert = false;
  // Smoothing of the digital sources in GetAxis (GetAxisRaw is never smoothed).
  float sensitivity = 0.0f;  // units per second towards a held direction; 0 jumps at once
  float gravity = 0.0f;      // units per second back to 0 when released; 0 jumps at once
  bool snap = false;         // reversing direction starts from 0 instead of sliding through it

  bool HasDigitalSource() const {
    return !negativeKeys.empty() || !positiveKeys.empty() || !negativeButtons.empty() || !positiveButtons.empty();
  }
};

struct InputBindings {
  std::vector<ButtonBinding> buttons;
  std::vector<AxisBinding> axes;

  const ButtonBinding* FindButton(const std::string& name) const;
  const AxisBinding* FindAxis(const std::string& name) const;
};

struct BindingsLoadResult {
  bool read = false;                 // false: the file as a whole was unusable and nothing was taken from it
  std::vector<std::string> errors;   // "file: /json/pointer: what is wrong"
  bool ok() const { return read && errors.empty(); }
};

// Validates the whole document. Entries with errors are reported and left
// out; every valid entry is kept, so one typo does not cost the other controls.
BindingsLoadResult ParseBindings(const nlohmann::json& doc, const std::string& fileName, InputBindings& out);
BindingsLoadResult ParseBindingsText(const std::string& text, const std::string& fileName, InputBindings& out);
BindingsLoadResult LoadBindingsFile(const std::string& path, InputBindings& out);

}  // namespace sniper
