#pragma once
// The size and density of the screen the UI lays out on. The window back-end
// sets them; headless runs keep the default 1280x720 at 96 dpi.
namespace sniper {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Sizes below 1 pixel are refused (and logged): the layout divides by them.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);

  // The mouse is held for looking while set: the window hides it and reads
  // only its movement. The window back-end sets it when a click goes into
  // the game and clears it on Escape; the game clears it when a dialog wants
  // the pointer.
  static bool cursorLocked();
  static void SetCursorLocked(bool locked);

  // Idle time before the display may sleep: kNeverSleep keeps it on (a long
  // download), kSystemSetting leaves it to the system.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static inline int sleepTimeout = kSystemSetting;

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 96.0f;
};

}  // namespace sniper
