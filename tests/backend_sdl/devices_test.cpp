// Device translation, frame pacing and the sound queue: plain arithmetic.
#include <gtest/gtest.h>

#include "platform/backend/sdl/DebugOverlay.h"
#include "platform/backend/sdl/FramePacer.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

// SDL scancodes name a key by its place on the keyboard, not by the letter the user's layout
// prints on it.
TEST(SdlInput, KeysMapByPosition) {
  struct Case {
    SDL_Scancode sdl;
    KeyCode ours;
  };
  // SDL numbers 0 after 9 in both the digit row and the keypad, so a mapping that counts up from 0
  // would fail here.
  const Case cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
      {SDL_SCANCODE_1, KeyCode::Alpha1},      {SDL_SCANCODE_9, KeyCode::Alpha9},
      {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
      {SDL_SCANCODE_KP_7, KeyCode::Keypad7},  {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_LCTRL, KeyCode::LeftCtrl}, {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
      {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
  };
  for (const Case& c : cases) {
    auto k = KeyFromScancode(c.sdl);
    // Must stop the test on an unmapped key, since the next line dereferences the optional.
    ASSERT_TRUE(k.has_value()) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(*k, c.ours) << SDL_GetScancodeName(c.sdl);
  }
  EXPECT_FALSE(KeyFromScancode(SDL_SCANCODE_PRINTSCREEN).has_value());
}

TEST(SdlInput, PadAxesReadUpPositiveAndTriggersFromZero) {
  // The raw range is lopsided, yet both ends must give exactly 1 in size: 32767 / 32768 is about
  // 0.99997 and would fail.
  EXPECT_FLOAT_EQ(PadAxisValue(GamepadAxis::LeftX, 32767), 1.0f);
  EXPECT_FLOAT_EQ(PadAxisValue(GamepadAxis::LeftX, -32768), -1.0f);
  EXPECT_FLOAT_EQ(PadAxisValue(GamepadAxis::LeftY, -32768), 1.0f);  // stick pushed away: up
  EXPECT_FLOAT_EQ(PadAxisValue(GamepadAxis::RightY, 32767), -1.0f);
  EXPECT_FLOAT_EQ(PadAxisValue(GamepadAxis::RightTrigger, 32767), 1.0f);
  EXPECT_FLOAT_EQ(PadAxisValue(GamepadAxis::LeftTrigger, 0), 0.0f);
  EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), GamepadButton::DpadLeft);
  EXPECT_EQ(PadAxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT), GamepadAxis::LeftTrigger);
  // SDL counts left, middle, right as 1, 2, 3, while right is 1 here, so subtracting one is not
  // enough. X2 does go from 5 to 4.
  EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
  EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_X2), 4);
}

TEST(SdlInput, WindowPointsFlipToBottomLeftDrawablePixels) {
  EXPECT_EQ(WindowToScreen(0, 0, 1280, 720, 1280, 720), Vec2(0, 720));
  // The y axis flips within the drawable's height: 720 - 700 = 20. At double density the point is
  // scaled too: 1440 - 2 * 700 = 40.
  EXPECT_EQ(WindowToScreen(100, 700, 1280, 720, 1280, 720), Vec2(100, 20));
  // A high-density screen: the drawable has twice the window's pixels.
  EXPECT_EQ(WindowToScreen(100, 700, 1280, 720, 2560, 1440), Vec2(200, 40));
}

// The calls share one pacer and depend on their order, as each deadline builds on the previous
// one. Waits are measured to that deadline, not from the current time, so a slightly late frame
// gets a shorter wait.
TEST(FramePacer, FramesStartOnDeadlinesAndALateFrameDoesNotBunchTheNext) {
  FramePacer p;
  const double step = 1.0 / 50.0;
  EXPECT_DOUBLE_EQ(p.WaitAfterFrame(10.0, 50), step);          // first frame at 10.0: next at 10.02
  EXPECT_NEAR(p.WaitAfterFrame(10.025, 50), 0.015, 1e-9);      // deadline 10.04
  EXPECT_NEAR(p.WaitAfterFrame(10.050, 50), 0.010, 1e-9);      // deadline 10.06
  // The old schedule is dropped here. Had it continued from 10.08, several frames in a row would
  // start without any wait; instead the next deadline is 10.22.
  EXPECT_DOUBLE_EQ(p.WaitAfterFrame(10.200, 50), 0.0);         // far behind: start now
  EXPECT_NEAR(p.WaitAfterFrame(10.205, 50), 0.015, 1e-9);      // and pace from there
  EXPECT_DOUBLE_EQ(FramePacer::IntervalFor(-1), 1.0 / 60.0);   // as fast as allowed: 60
  EXPECT_DOUBLE_EQ(FramePacer::IntervalFor(30), 1.0 / 30.0);
}

TEST(SdlAudio, QueueIsToppedUpToItsTarget) {
  // The target is 48000 * 0.080 = 3840 frames, and what is already queued is taken off: 3840 -
  // 3000 = 840. A fuller queue gives 0, not a negative count.
  EXPECT_EQ(SdlAudio::FramesToQueue(0, 48000, 0.080), 3840);
  EXPECT_EQ(SdlAudio::FramesToQueue(3000, 48000, 0.080), 840);
  EXPECT_EQ(SdlAudio::FramesToQueue(5000, 48000, 0.080), 0);  // more than enough waits
}

using InspectorTest = EngineFixture;

TEST_F(InspectorTest, ComponentFieldsReadAsSceneJson) {
  auto* cam = Make("Cam")->AddComponent<Camera>();
  cam->fieldOfView = 35;
  cam->clearFlags = CameraClearFlags::Depth;
  Json j = InspectComponent(cam);
  EXPECT_EQ(j["type"], "Camera");
  EXPECT_EQ(j["enabled"], true);
  // 35 has an exact float value, so it survives the trip to a JSON double and compares equal.
  EXPECT_EQ(j["fields"]["fieldOfView"], 35.0);
  EXPECT_EQ(j["fields"]["layerCullDistances"].size(), 32u);
  EXPECT_TRUE(j["fields"].contains("clearFlags"));
}

}  // namespace
}  // namespace sniper::test
