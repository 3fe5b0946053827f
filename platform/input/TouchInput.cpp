/*
 * Forwards static calls to the current engine's InputSystem and keeps no state of its own. Get()
 * is asked anew on every call, so nothing here can go stale when the engine changes. Because Get()
 * adds the system when it is absent, even a plain query can create it and load the bindings file.
 * Answers date from the last poll, so repeated reads within a frame agree.
 */
#include "platform/input/TouchInput.h"

#include "platform/input/InputSystem.h"

namespace sniper {

float TouchInput::GetAxis(const std::string& name) { return InputSystem::Get().GetAxis(name); }
float TouchInput::GetAxisRaw(const std::string& name) { return InputSystem::Get().GetAxisRaw(name); }
bool TouchInput::GetButton(const std::string& name) { return InputSystem::Get().GetButton(name); }
bool TouchInput::GetButtonDown(const std::string& name) { return InputSystem::Get().GetButtonDown(name); }
bool TouchInput::GetButtonUp(const std::string& name) { return InputSystem::Get().GetButtonUp(name); }
// An InputName keeps the slot index of its name. Slots are never removed, so the index stays valid
// when the bindings are replaced.
float TouchInput::GetAxis(const InputName& name) { return InputSystem::Get().GetAxis(name); }
float TouchInput::GetAxisRaw(const InputName& name) { return InputSystem::Get().GetAxisRaw(name); }
bool TouchInput::GetButton(const InputName& name) { return InputSystem::Get().GetButton(name); }
bool TouchInput::GetButtonDown(const InputName& name) { return InputSystem::Get().GetButtonDown(name); }
bool TouchInput::GetButtonUp(const InputName& name) { return InputSystem::Get().GetButtonUp(name); }
bool TouchInput::ButtonExists(const std::string& name) { return InputSystem::Get().HasButton(name); }
bool TouchInput::AxisExists(const std::string& name) { return InputSystem::Get().HasAxis(name); }

// The system watches the record through a weak pointer, so the caller's shared pointer is what
// keeps the control registered. Ignoring the result drops the control at once.
std::shared_ptr<VirtualButton> TouchInput::RegisterVirtualButton(const std::string& name) {
  return InputSystem::Get().RegisterButton(name);
}
std::shared_ptr<VirtualAxis> TouchInput::RegisterVirtualAxis(const std::string& name) {
  return InputSystem::Get().RegisterAxis(name);
}

// The raw device queries take codes instead of names, so changing the bindings does not affect
// them.
bool TouchInput::GetKey(KeyCode key) { return InputSystem::Get().GetKey(key); }
bool TouchInput::GetKeyDown(KeyCode key) { return InputSystem::Get().GetKeyDown(key); }
bool TouchInput::GetKeyUp(KeyCode key) { return InputSystem::Get().GetKeyUp(key); }
bool TouchInput::GetMouseButton(int button) { return InputSystem::Get().GetMouseButton(button); }
bool TouchInput::GetMouseButtonDown(int button) { return InputSystem::Get().GetMouseButtonDown(button); }
bool TouchInput::GetMouseButtonUp(int button) { return InputSystem::Get().GetMouseButtonUp(button); }
Vec2 TouchInput::mousePosition() { return InputSystem::Get().mousePosition(); }
Vec2 TouchInput::mouseDelta() { return InputSystem::Get().mouseDelta(); }
float TouchInput::mouseScrollDelta() { return InputSystem::Get().mouseScrollDelta(); }
float TouchInput::GetGamepadAxis(GamepadAxis axis) { return InputSystem::Get().GetGamepadAxis(axis); }
bool TouchInput::GetGamepadButton(GamepadButton button) { return InputSystem::Get().GetGamepadButton(button); }

}  // namespace sniper
