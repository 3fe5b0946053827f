#pragma once
// Device codes the back-ends translate their events into. The names are the
// ones a person writes in assets/input/bindings.json.
#include <optional>
#include <string_view>

namespace sniper {

// Every key, in enum order; the enumerator name is the name in the file.
#define SNIPER_KEY_CODES(KEY_) \
  KEY_(A) KEY_(B) KEY_(C) KEY_(D) KEY_(E) KEY_(F) KEY_(G) KEY_(H) KEY_(I) KEY_(J) KEY_(K) KEY_(L) KEY_(M) KEY_(N) KEY_(O) KEY_(P) KEY_(Q) KEY_(R) KEY_(S) KEY_(T) KEY_(U) KEY_(V) KEY_(W) KEY_(X) KEY_(Y) KEY_(Z) \
  KEY_(Alpha0) KEY_(Alpha1) KEY_(Alpha2) KEY_(Alpha3) KEY_(Alpha4) KEY_(Alpha5) KEY_(Alpha6) KEY_(Alpha7) KEY_(Alpha8) KEY_(Alpha9) \
  KEY_(Keypad0) KEY_(Keypad1) KEY_(Keypad2) KEY_(Keypad3) KEY_(Keypad4) KEY_(Keypad5) KEY_(Keypad6) KEY_(Keypad7) KEY_(Keypad8) KEY_(Keypad9) \
  KEY_(KeypadPeriod) KEY_(KeypadDivide) KEY_(KeypadMultiply) KEY_(KeypadMinus) KEY_(KeypadPlus) KEY_(KeypadEnter) \
  KEY_(F1) KEY_(F2) KEY_(F3) KEY_(F4) KEY_(F5) KEY_(F6) KEY_(F7) KEY_(F8) KEY_(F9) KEY_(F10) KEY_(F11) KEY_(F12) \
  KEY_(Up) KEY_(Down) KEY_(Left) KEY_(Right) \
  KEY_(Space) KEY_(Return) KEY_(Escape) KEY_(Tab) KEY_(Backspace) KEY_(Insert) KEY_(Delete) KEY_(Home) KEY_(End) KEY_(PageUp) KEY_(PageDown) \
  KEY_(LeftShift) KEY_(RightShift) KEY_(LeftCtrl) KEY_(RightCtrl) KEY_(LeftAlt) KEY_(RightAlt) KEY_(CapsLock) \
  KEY_(Minus) KEY_(Equals) KEY_(LeftBracket) KEY_(RightBracket) KEY_(Semicolon) KEY_(Quote) KEY_(Comma) KEY_(Period) KEY_(Slash) KEY_(Backslash) KEY_(BackQuote)

enum class KeyCode : int {
  None = 0,
#define SNIPER_KEY_ENUM_(k) k,
  SNIPER_KEY_CODES(SNIPER_KEY_ENUM_)
#undef SNIPER_KEY_ENUM_
  Count
};

// Game-controller axes: sticks -1..1 with +Y up, triggers 0..1.
enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton : int {
  A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

inline constexpr int kMouseButtonCount = 5;  // left, right, middle, two side buttons

const char* KeyCodeName(KeyCode key);
const char* GamepadAxisName(GamepadAxis axis);
const char* GamepadButtonName(GamepadButton button);

// Case-insensitive, since the bindings file is written by hand.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace sniper
