/*
 * Keeps the screen size, density and cursor lock in variables shared by the whole program, with
 * setters that refuse an unusable value and keep the previous one.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Log.h"

namespace sniper {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

void Screen::SetSize(int width, int height) {
  // Both sides are checked before either is stored, so a refused call changes neither.
  if (width < 1 || height < 1) {
    Log::Error(Str("Screen::SetSize: ", width, "x", height, " is not a usable screen size; keeping ", g_width, "x",
                   g_height));
    return;
  }
  g_width = width;
  g_height = height;
}

void Screen::SetDpi(float dpi) {
  // Written as a negation so that NaN is refused too.
  if (!(dpi > 0.0f)) {
    Log::Error(Str("Screen::SetDpi: ", dpi, " is not a usable density; keeping ", g_dpi));
    return;
  }
  g_dpi = dpi;
}

namespace {
bool cursorLocked_ = false;
}  // namespace

bool Screen::cursorLocked() { return cursorLocked_; }
void Screen::SetCursorLocked(bool locked) { cursorLocked_ = locked; }

}  // namespace sniper
