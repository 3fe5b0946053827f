/*
 * Translates device codes to names and back. Each enum has a name table indexed by the enum value,
 * so a bounds-checked read gives the name and a search that ignores case gives the code.
 */
#include "platform/input/InputCodes.h"

#include <array>
#include <cctype>

namespace sniper {
namespace {

// Built from the same list as the enum, so order and spelling follow it by themselves.
constexpr const char* kKeyNames[] = {
    "None",
#define SNIPER_KEY_NAME_(k) #k,
    SNIPER_KEY_CODES(SNIPER_KEY_NAME_)
#undef SNIPER_KEY_NAME_
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Typed by hand in enum order. The assert checks the length but not the order, and two swapped
// names would bind the wrong axis.
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kAxisNames) == static_cast<size_t>(GamepadAxis::Count));

constexpr const char* kButtonNames[] = {"A",         "B",          "X",           "Y",           "Back",
                                        "Guide",     "Start",      "LeftStick",   "RightStick",  "LeftShoulder",
                                        "RightShoulder", "DpadUp", "DpadDown",    "DpadLeft",    "DpadRight"};
static_assert(std::size(kButtonNames) == static_cast<size_t>(GamepadButton::Count));

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for negative values other than EOF, which a plain char
  // can hold.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Entries before `first` cannot be found: KeyCodeFromName passes 1, which skips "None" at index 0.
template <typename E, size_t N>
std::optional<E> Lookup(const char* const (&names)[N], std::string_view name, size_t first) {
  for (size_t i = first; i < N; ++i)
    if (SameName(names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

// A code outside the table, such as Count, gives "?" instead of a read past the end.
template <size_t N>
const char* NameAt(const char* const (&names)[N], int index) {
  return index >= 0 && static_cast<size_t>(index) < N ? names[index] : "?";
}

}  // namespace

const char* KeyCodeName(KeyCode key) { return NameAt(kKeyNames, static_cast<int>(key)); }
const char* GamepadAxisName(GamepadAxis axis) { return NameAt(kAxisNames, static_cast<int>(axis)); }
const char* GamepadButtonName(GamepadButton button) { return NameAt(kButtonNames, static_cast<int>(button)); }

// "None" is not a key a person can bind.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) { return Lookup<KeyCode>(kKeyNames, name, 1); }
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  return Lookup<GamepadAxis>(kAxisNames, name, 0);
}
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return Lookup<GamepadButton>(kButtonNames, name, 0);
}

}  // namespace sniper
