// Smoothed and raw axes from keys, sticks, triggers, the d-pad, the mouse and
// virtual controls.
#include "platform/core/Time.h"
#include "tests/input/InputTestSupport.h"

namespace sniper::test {
namespace {

// One axis for each kind of source. Horizontal mixes keys and a stick and snaps, Slide has keys
// but no snap, and Joystick Move X has no source of its own, so its value comes only from virtual
// or simulated input.
constexpr const char* kBindings = R"({
  "axes": {
    "Horizontal": { "negative": ["A"], "positive": ["D"], "gamepadAxis": "LeftX", "deadZone": 0.2,
                    "sensitivity": 3, "gravity": 6, "snap": true },
    "Slide": { "negative": ["Q"], "positive": ["E"], "sensitivity": 3 },
    "Mouse X": { "mouse": "X", "scale": 0.1 },
    "Mouse Y": { "mouse": "Y", "scale": 0.1, "invert": true },
    "Mouse Scroll Wheel": { "mouse": "Wheel", "scale": 0.1 },
    "Xbox R Trigger": { "gamepadAxis": "RightTrigger" },
    "Xbox Dpad X": { "gamepadNegative": ["DpadLeft"], "gamepadPositive": ["DpadRight"] },
    "Joystick Move X": {}
  }
})";

class Axes : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    Bind(kBindings);
  }
  // The length of one test frame. Expected values are written as rate * frames * kStep.
  static constexpr float kStep = 1.0f / 60.0f;
};

TEST_F(Axes, KeysEaseBySensitivityAndGravityWhileRawJumps) {
  input->KeyDown(KeyCode::D);
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Horizontal"), 1.0f);
  // Sensitivity is the rise per second: 3/60 = 0.05 after one frame, and 0.5 after ten.
  EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 3 * kStep, 1e-5);
  Frames(9);
  EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 30 * kStep, 1e-4);
  // Thirty frames would add up to 1.5, so the value has to be held at 1.
  Frames(20);
  EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 1.0f) << "stops at full deflection";
  input->KeyUp(KeyCode::D);
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Horizontal"), 0.0f);
  // Gravity is the fall per second: 1 - 6/60 = 0.9. Nine more frames would reach zero, and the
  // spare ones show that it does not swing below.
  EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 1 - 6 * kStep, 1e-5) << "gravity pulls back";
  Frames(15);
  EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, SnapReversesFromZeroAndWithoutSnapSlidesThrough) {
  input->KeyDown(KeyCode::D);
  input->KeyDown(KeyCode::E);
  Frames(10);  // both at 0.5
  input->KeyUp(KeyCode::D);
  input->KeyDown(KeyCode::A);
  input->KeyUp(KeyCode::E);
  input->KeyDown(KeyCode::Q);
  Frames(1);
  // With snap the old 0.5 is dropped as soon as the direction changes, so the first step already
  // gives -0.05.
  EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), -3 * kStep, 1e-5);
  // Without snap the value moves back from where it was: 0.5 - 0.05 = 0.45. The raw axis has
  // jumped to -1 regardless.
  EXPECT_NEAR(TouchInput::GetAxis("Slide"), 0.5f - 3 * kStep, 1e-4);
  EXPECT_EQ(TouchInput::GetAxisRaw("Slide"), -1.0f);
}

TEST_F(Axes, OppositeKeysCancel) {
  input->KeyDown(KeyCode::A);
  input->KeyDown(KeyCode::D);
  Frames(5);
  EXPECT_EQ(TouchInput::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, SticksPassThroughDirectlyOutsideTheDeadZone) {
  struct Case {
    // The dead zone is 0.2. A deflection of 0.19 is cut to zero, while one of exactly 0.2 passes,
    // and what passes is not rescaled.
    float stick, expected;
  } cases[] = {{0.5f, 0.5f}, {-1.0f, -1.0f}, {0.19f, 0.0f}, {-0.2f, -0.2f}};
  for (const Case& c : cases) {
    input->GamepadAxis(GamepadAxis::LeftX, c.stick);
    Frames(1);
    EXPECT_EQ(TouchInput::GetAxis("Horizontal"), c.expected) << c.stick;
    EXPECT_EQ(TouchInput::GetAxisRaw("Horizontal"), c.expected) << c.stick;
  }
}

TEST_F(Axes, KeyAndStickTogetherGiveTheStrongest) {
  input->GamepadAxis(GamepadAxis::LeftX, -0.6f);
  input->KeyDown(KeyCode::D);
  Frames(1);
  // The strongest value is the one furthest from zero, whatever its sign. Raw, the key's 1 beats
  // the stick's -0.6; smoothed, the key has only reached 0.05 and loses.
  EXPECT_EQ(TouchInput::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(TouchInput::GetAxis("Horizontal"), -0.6f) << "the eased key is still weaker than the stick";
}

TEST_F(Axes, TriggerReadsZeroToOneAndDpadMinusOneZeroOne) {
  input->GamepadAxis(GamepadAxis::RightTrigger, 0.35f);
  input->GamepadButton(GamepadButton::DpadLeft, true);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Xbox R Trigger"), 0.35f);
  EXPECT_EQ(TouchInput::GetAxisRaw("Xbox Dpad X"), -1.0f);
  EXPECT_EQ(TouchInput::GetAxis("Xbox Dpad X"), -1.0f) << "no smoothing configured: jumps";
  input->GamepadButton(GamepadButton::DpadRight, true);
  Frames(1);
  // Both directions are held, and they cancel like opposite keys.
  EXPECT_EQ(TouchInput::GetAxisRaw("Xbox Dpad X"), 0.0f);
  input->GamepadButton(GamepadButton::DpadLeft, false);
  input->GamepadAxis(GamepadAxis::RightTrigger, 0.0f);
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Xbox Dpad X"), 1.0f);
  EXPECT_EQ(TouchInput::GetAxisRaw("Xbox R Trigger"), 0.0f);
}

TEST_F(Axes, MouseAxesAreThisFramesMovementTimesScale) {
  input->MouseMove(10, 4);
  input->MouseMove(5, -2);
  input->MouseWheel(1);
  input->MousePosition(320, 200);
  Frames(1);
  // Movements within a frame are added before scaling: (10 + 5) * 0.1 = 1.5. For Y, (4 - 2) * 0.1
  // = 0.2, turned negative by the inversion.
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Mouse Y"), -0.2f) << "inverted";
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Mouse Scroll Wheel"), 0.1f);
  EXPECT_EQ(TouchInput::mousePosition(), Vec2(320, 200));
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Mouse X"), 0.0f) << "no movement, no look";
  EXPECT_EQ(TouchInput::GetAxisRaw("Mouse Scroll Wheel"), 0.0f);
  EXPECT_EQ(TouchInput::mousePosition(), Vec2(320, 200)) << "the pointer stays where it was";
  input->MouseMove(0, 5);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Mouse Y"), -0.5f) << "the mouse moving alone";
  input->MouseWheel(-2);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Mouse Scroll Wheel"), -0.2f) << "the wheel alone";
}

TEST_F(Axes, VirtualAndSimulatedAxesFeedTheStrongestValue) {
  // Two controls may share one axis name. Each registration lasts as long as its handle is held.
  auto stickA = input->RegisterAxis("Joystick Move X");
  auto stickB = input->RegisterAxis("Joystick Move X");
  stickA->Update(0.3f);
  stickB->Update(-0.7f);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Joystick Move X"), -0.7f);
  // Letting go of the handle withdraws its value, so the weaker 0.3 takes over in the next frame.
  stickB.reset();
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Joystick Move X"), 0.3f);
  input->SimulateAxis("Joystick Move X", 0.9f);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Joystick Move X"), 0.9f);
  // Simulating zero takes the simulated value out of the contest, and the 0.3 still held by the
  // first control is back.
  input->SimulateAxis("Joystick Move X", 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Joystick Move X"), 0.3f);
}

TEST_F(Axes, DeltasCountInOneFrameOnly) {
  auto pad = input->RegisterAxis("Mouse X");
  // Deltas add up within a frame and are then spent, whereas a value given to Update stays. They
  // also skip the axis's mouse scale: 0.25 + 0.25 gives 0.5, not 0.05.
  pad->AddDelta(0.25f);
  pad->AddDelta(0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Mouse X"), 0.5f);
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Mouse X"), 0.0f);
}

TEST_F(Axes, SmoothingRunsWhileTheGameIsPaused) {
  // Game time stands still, so the expected step of 0.05 can only come from unscaled time.
  Time::SetTimeScale(0.0f);
  input->KeyDown(KeyCode::D);
  Frames(1);
  EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 3 * kStep, 1e-5);
}

}  // namespace
}  // namespace sniper::test
