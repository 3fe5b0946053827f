// The input record: sticks and their dead zone, direction buttons, the
// trigger threshold, d-pad latches, the restart hold-back, the zoom-release
// firing style and the zoom helpers.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/input/InputSystem.h"
#include "player/InputControl.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class InputControlTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    input = engine->AddSystem<InputSystem>(false);
    GameObject* p = Make("Player");
    player = p->AddComponent<FPSPlayer>();
    control = p->AddComponent<InputControl>();
    // The components get one frame to start up before a test feeds them input.
    Frames(1);
  }
  // A simulated value stays until it is set again, so holding a control takes one call and letting
  // go takes another.
  void Axis(const std::string& name, float v) { input->SimulateAxis(name, v); }
  void Button(const std::string& name, bool down) { input->SimulateButton(name, down); }

  InputSystem* input = nullptr;
  FPSPlayer* player = nullptr;
  InputControl* control = nullptr;
};

TEST_F(InputControlTest, TheMoveStickDeadZoneCutsSmallDeflectionsAndRescalesTheRest) {
  struct Case {
    float length, expected;
  };
  // With a zone of 0.2 the rest is stretched over the full range: 0.6 gives (0.6 - 0.2) / 0.8 =
  // 0.5, and full deflection still reaches 1. A length of 0.19 lies inside the zone and gives 0.
  for (Case c : {Case{0.19f, 0.0f}, Case{0.6f, 0.5f}, Case{1.0f, 1.0f}}) {
    // Along a diagonal, so the zone is tested as a circle, not per axis.
    Axis("Joystick Move X", c.length * std::sqrt(0.5f));
    Axis("Joystick Move Y", c.length * std::sqrt(0.5f));
    Frames(1);
    EXPECT_NEAR(glm::length(control->moveInput), c.expected, 1e-5) << "stick length " << c.length;
    EXPECT_NEAR(control->moveX, control->moveY, 1e-6);
  }
}

TEST_F(InputControlTest, DirectionButtonsCancelInPairsAndAddToTheStickUpToOne) {
  Button("Left", true);
  Button("Right", true);
  Button("Forward", true);
  Button("Back", true);
  Frames(1);
  EXPECT_EQ(0, control->moveXButton);
  EXPECT_EQ(0, control->moveYButton);
  // Right and Forward stay down, so both button values should come out as +1.
  Button("Left", false);
  Button("Back", false);
  Axis("Joystick Move X", 1.0f);
  Axis("Joystick Move Y", 0.0f);
  Frames(1);
  EXPECT_EQ(1, control->moveXButton);
  EXPECT_EQ(1, control->moveX);  // button plus full stick stays at 1
  EXPECT_EQ(1, control->moveY);
}

TEST_F(InputControlTest, TheLookStickIsAcceleratedBeforeItsDeadZone) {
  Axis("Joystick Look X", 0.5f);
  Frames(1);
  // 0.5 · |0.5| at a 60 Hz step is 0.25: inside the 0.2 zone only after acceleration would it vanish.
  const float accelerated = control->AccelerateInput(0.5f);
  EXPECT_NEAR(accelerated, 0.5f * 0.5f * Time::smoothDeltaTime() * 60.0f, 1e-6);
  // At a 60 Hz step this is (0.25 - 0.2) / 0.8 = 0.0625. With the zone applied to the raw 0.5 it
  // would be far larger.
  EXPECT_NEAR(control->lookInput.x, (accelerated - 0.2f) / 0.8f, 1e-5);
  // A raw 0.4 would clear the zone, so a result of 0 shows that acceleration comes first.
  Axis("Joystick Look X", 0.4f);  // 0.16 after acceleration: inside the zone
  Frames(1);
  EXPECT_EQ(0, control->lookInput.x);
}

TEST_F(InputControlTest, TheRightTriggerFiresOnlyAboveATenth) {
  // Exactly a tenth still counts as released; the trigger has to pass the threshold.
  Axis("Xbox R Trigger", 0.1f);
  Frames(1);
  EXPECT_FALSE(control->fireHold);
  Axis("Xbox R Trigger", 0.11f);
  Frames(1);
  EXPECT_TRUE(control->fireHold);
}

TEST_F(InputControlTest, EachDpadPushReportsOnePressAndReturningToZeroRearmsTheAxis) {
  struct Dir {
    const char* axis;
    float value;
    // Pointers to members let one loop read a different hold and press flag for each direction.
    bool InputControl::*hold;
    bool InputControl::*press;
  };
  for (Dir d : {Dir{"Xbox Dpad X", 1, &InputControl::xboxDpadRightHold, &InputControl::xboxDpadRightPress},
                Dir{"Xbox Dpad X", -1, &InputControl::xboxDpadLeftHold, &InputControl::xboxDpadLeftPress},
                Dir{"Xbox Dpad Y", 1, &InputControl::xboxDpadUpHold, &InputControl::xboxDpadUpPress},
                Dir{"Xbox Dpad Y", -1, &InputControl::xboxDpadDownHold, &InputControl::xboxDpadDownPress}}) {
    SCOPED_TRACE(std::string(d.axis) + (d.value > 0 ? " +" : " -"));
    Axis(d.axis, d.value);
    Frames(1);
    EXPECT_TRUE(control->*d.press);
    // The axis stays pushed here: the press must last a single frame while the hold goes on.
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      EXPECT_FALSE(control->*d.press);
      EXPECT_TRUE(control->*d.hold);
    }
    Axis(d.axis, 0);
    Frames(1);
    EXPECT_FALSE(control->*d.hold);
    Axis(d.axis, d.value);
    Frames(1);
    EXPECT_TRUE(control->*d.press);
    // Brings the axis back to rest, because the next direction may use the same axis and must
    // begin from zero.
    Axis(d.axis, 0);
    Frames(1);
  }
  // Straight from one side to the other is a new press of that side.
  Axis("Xbox Dpad X", 1);
  // The second frame lets the right side's press run out, leaving just its hold when the axis
  // flips.
  Frames(2);
  Axis("Xbox Dpad X", -1);
  Frames(1);
  EXPECT_TRUE(control->xboxDpadLeftPress);
  EXPECT_FALSE(control->xboxDpadRightHold);
}

TEST_F(InputControlTest, WhileThePlayerRestartsFireIsHeldBack) {
  Button("Fire", true);
  Frames(1);
  ASSERT_TRUE(control->fireHold);
  // The button is still down, so the restart itself has to mask it.
  player->restarting = true;
  Frames(1);
  EXPECT_FALSE(control->fireHold);
}

TEST_F(InputControlTest, ZoomReleaseStyleFiresForOneFrameOnReleaseOnlyWhileTheScopeIsIn) {
  control->deactivateVpad = true;
  Button("Fire", true);  // the fire button does nothing in this style
  Frames(1);
  EXPECT_FALSE(control->fireHold);

  // With the scope not in, letting go of zoom must not fire. The next check, with zoom pressed
  // again, also shows that the lost shot is not saved up.
  InputControl::canShoot = false;
  Button("Zoom", true);
  Frames(1);
  Button("Zoom", false);
  Frames(1);
  EXPECT_FALSE(control->fireHold);

  InputControl::canShoot = true;
  Button("Zoom", true);
  Frames(1);
  EXPECT_FALSE(control->fireHold);
  Button("Zoom", false);
  Frames(1);
  EXPECT_TRUE(control->fireHold);
  // Nothing changes on the input in this frame, so the shot has to end by itself.
  Frames(1);
  EXPECT_FALSE(control->fireHold);
}

TEST_F(InputControlTest, TheZoomReleaseStyleSetAtStartZoomsInFourSecondsLater) {
  GameObject* p = Make("Sniper");
  // Kept inactive until deactivateVpad is set, because the delayed zoom is decided when the
  // component starts.
  p->SetActive(false);
  p->AddComponent<FPSPlayer>();
  auto* c = p->AddComponent<InputControl>();
  c->deactivateVpad = true;
  p->SetActive(true);
  // Checked at 3.9 and then 4.1 seconds, on either side of the four-second delay.
  Advance(3.9);
  EXPECT_FALSE(c->zoomHold);
  Advance(0.2);
  EXPECT_TRUE(c->zoomHold);
  EXPECT_TRUE(log->Contains("DelayedZoom"));
  // Never cleared by polling in this style.
  Advance(1.0);
  EXPECT_TRUE(c->zoomHold);
}

TEST_F(InputControlTest, ToggleZoomSetsTheOldToggleThenFlipsIt) {
  // The toggle starts false and zoomHold takes its value before the flip, so the first call seems
  // to do nothing and the second zooms in. No frame runs between the calls, so polling has no
  // chance to change zoomHold.
  control->ToggleZoom();
  EXPECT_FALSE(control->zoomHold);
  control->ToggleZoom();
  EXPECT_TRUE(control->zoomHold);
  control->ToggleZoom();
  EXPECT_FALSE(control->zoomHold);
}

TEST_F(InputControlTest, CreatingTheRecordClearsTheScopeFlag) {
  InputControl::canShoot = true;
  // The flag is static and shared by all records, so adding one to another object clears it for
  // the existing player too. Code that needs it true must set it after the last record is made.
  Make("Other")->AddComponent<InputControl>();
  EXPECT_FALSE(InputControl::canShoot);
}

}  // namespace
}  // namespace sniper::test
