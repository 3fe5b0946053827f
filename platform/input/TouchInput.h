#pragma once
// The one place game code reads input from: named buttons and axes (fed by
// keyboard, mouse, gamepad, on-screen controls and scenarios through the
// bindings file) and the raw devices. Values are those of the current
// frame's input poll.
//
//   if (TouchInput::GetButtonDown("Reload")) ...
//   float look = TouchInput::GetAxisRaw("Mouse X");
//
// A name that nothing defines reads false or 0 and is reported once. Names
// polled every frame are best kept as an InputName (see InputName.h).
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputCodes.h"
#include "platform/input/InputName.h"
#include "platform/input/VirtualControls.h"

namespace sniper {

class TouchInput {
 public:
  // Named axes: GetAxis eases keyboard and d-pad sides by the axis's
  // sensitivity and gravity; sticks, mouse and touch pass through as they are.
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);
  // Named buttons: held, pressed this frame, released this frame.
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  // The same through a name that keeps its lookup (for names polled every frame).
  static float GetAxis(const InputName& name);
  static float GetAxisRaw(const InputName& name);
  static bool GetButton(const InputName& name);
  static bool GetButtonDown(const InputName& name);
  static bool GetButtonUp(const InputName& name);
  static bool ButtonExists(const std::string& name);
  static bool AxisExists(const std::string& name);

  // Virtual controls: keep the record; drop it to unregister.
  static std::shared_ptr<VirtualButton> RegisterVirtualButton(const std::string& name);
  static std::shared_ptr<VirtualAxis> RegisterVirtualAxis(const std::string& name);

  // Raw devices.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();  // pixels from the bottom-left corner
  static Vec2 mouseDelta();     // pixels moved since the last frame, +y up
  static float mouseScrollDelta();
  static float GetGamepadAxis(GamepadAxis axis);
  static bool GetGamepadButton(GamepadButton button);
};

}  // namespace sniper
