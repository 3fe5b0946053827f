#pragma once
// Translation of SDL's device codes and coordinates into ours.
#include <SDL.h>

#include <optional>

#include "platform/core/Math.h"
#include "platform/input/InputCodes.h"

namespace sniper {

// By physical key position, so WASD walks on any keyboard layout.
std::optional<KeyCode> KeyFromScancode(SDL_Scancode code);
std::optional<GamepadButton> PadButtonFromSdl(SDL_GameControllerButton button);
std::optional<GamepadAxis> PadAxisFromSdl(SDL_GameControllerAxis axis);
// Sticks -1..1 with +y up; triggers 0..1.
float PadAxisValue(GamepadAxis axis, Sint16 raw);
// Our mouse button number (0 left, 1 right, 2 middle, 3 and 4 side), or -1.
int MouseButtonFromSdl(Uint8 button);

// A window point (SDL: pixels of the window from the top-left, in window
// units) to a screen point of the drawable (pixels from the bottom-left).
Vec2 WindowToScreen(float x, float y, int windowW, int windowH, int drawableW, int drawableH);

}  // namespace sniper
