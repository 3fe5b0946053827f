// Held / pressed-this-frame / released-this-frame across frames, for every
// kind of source that can feed a named button.
#include <functional>

#include "tests/input/InputTestSupport.h"

namespace sniper::test {
namespace {

// One name is bound to a key, a mouse button, a gamepad button and a trigger, so the device feeds
// below drive the same button and the tests need to read only "Fire".
constexpr const char* kBindings = R"({
  "buttons": { "Fire": { "keys": ["LeftCtrl"], "mouse": [0], "gamepad": ["X", "RightTrigger"] } }
})";

// One way to press and release "Fire". The name ends up in the generated test name, so it must be
// unique and made of letters, digits or underscores.
struct Feed {
  const char* name;
  std::function<void(InputFixture&, bool down)> send;
};

// The test parameter is an index into Feeds(), so the order of that list matters to the suites
// instantiated below.
class ButtonTiming : public InputFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    Bind(kBindings);
    // Held by the fixture for the whole test, because dropping the handle would let go of the
    // button.
    virtualFire = input->RegisterButton("Fire");
  }
  void Send(bool down) { Feeds()[GetParam()].send(*this, down); }

 public:
  // Static because FeedName needs the names while the tests are being registered, before a fixture
  // exists. For the same reason each function receives its fixture as an argument instead of
  // capturing one.
  static const std::vector<Feed>& Feeds() {
    static const std::vector<Feed> feeds = {
        {"key", [](InputFixture& f, bool d) { d ? f.input->KeyDown(KeyCode::LeftCtrl) : f.input->KeyUp(KeyCode::LeftCtrl); }},
        {"mouse", [](InputFixture& f, bool d) { f.input->MouseButton(0, d); }},
        {"gamepadButton", [](InputFixture& f, bool d) { f.input->GamepadButton(GamepadButton::X, d); }},
        {"trigger", [](InputFixture& f, bool d) { f.input->GamepadAxis(GamepadAxis::RightTrigger, d ? 0.8f : 0.0f); }},
        {"simulated", [](InputFixture& f, bool d) { f.input->SimulateButton("Fire", d); }},
        {"virtual", [](InputFixture& f, bool d) {
           // The cast holds because Send passes its own ButtonTiming object. Calling this entry
           // with a plain InputFixture would be undefined behaviour.
           auto* self = static_cast<ButtonTiming*>(&f);
           d ? self->virtualFire->Pressed() : self->virtualFire->Released();
         }},
    };
    return feeds;
  }

  std::shared_ptr<VirtualButton> virtualFire;
};

TEST_P(ButtonTiming, DownOnFirstFrameHeldAfterUpOnRelease) {
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "---");
  Send(true);
  EXPECT_EQ(ButtonState("Fire"), "---") << "nothing changes before the next poll";
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "HD-");
  // Three frames rather than one, to show that the down letter is gone while the held letter
  // stays.
  Frames(3);
  EXPECT_EQ(ButtonState("Fire"), "H--");
  Send(false);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "---");
}

// An analog trigger reads its latest value at each poll, so only the sources
// with events can press and release inside one frame.
class DiscreteButtonTiming : public ButtonTiming {};

TEST_P(DiscreteButtonTiming, PressAndReleaseInOneFrameReadDownThenUp) {
  Frames(1);
  Send(true);
  // Both events wait for the same poll. The press takes the first frame and the release is carried
  // over to the second, so a quick tap is not lost.
  Send(false);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "HD-");
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
  // Down, up, down between two polls: one change per frame, in order.
  Send(true);
  Send(false);
  // Three waiting changes need three frames: HD-, --U, HD-. The last one was a press, so the
  // fourth frame reads a plain hold.
  Send(true);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "HD-");
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "HD-");
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "H--");
}

std::string FeedName(const ::testing::TestParamInfo<int>& info) { return ButtonTiming::Feeds()[info.param].name; }
// The end of the range is excluded, so this runs indices 0 to 5, the whole list. A feed added to
// the list needs a larger range here.
INSTANTIATE_TEST_SUITE_P(Sources, ButtonTiming, ::testing::Range(0, 6), FeedName);
// Index 3, the trigger, is left out. Inserting a feed before it would shift the indices and bring
// the trigger into this suite.
INSTANTIATE_TEST_SUITE_P(Sources, DiscreteButtonTiming, ::testing::Values(0, 1, 2, 4, 5), FeedName);

TEST_F(InputFixture, RawKeyAndMouseButtonEdges) {
  // Press and release both arrive before the first poll: frame one shows the press, frame two the
  // release, and the press sent in between has to wait for frame three.
  input->KeyDown(KeyCode::R);
  input->KeyUp(KeyCode::R);
  input->MouseButton(1, true);
  Frames(1);
  EXPECT_TRUE(TouchInput::GetKey(KeyCode::R));
  EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::R));
  EXPECT_FALSE(TouchInput::GetKeyUp(KeyCode::R));
  EXPECT_TRUE(TouchInput::GetMouseButtonDown(1));
  input->KeyDown(KeyCode::R);  // key repeat of a held key is not a new press
  Frames(1);
  EXPECT_FALSE(TouchInput::GetKey(KeyCode::R));
  EXPECT_TRUE(TouchInput::GetKeyUp(KeyCode::R));
  EXPECT_TRUE(TouchInput::GetMouseButton(1));
  EXPECT_FALSE(TouchInput::GetMouseButtonDown(1));
  Frames(1);
  EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::R)) << "the press after the release is kept, one frame later";
}

TEST_F(InputFixture, TwoSourcesOnOneButtonStayHeldUntilBothLetGo) {
  Bind(R"({ "buttons": { "Jump": { "keys": ["Space"] } } })");
  // Each call gives a handle that holds the button on its own, although both carry the same name.
  auto onScreen = input->RegisterButton("Jump");
  auto secondOnScreen = input->RegisterButton("Jump");
  input->KeyDown(KeyCode::Space);
  Frames(1);
  onScreen->Pressed();
  Frames(1);
  EXPECT_EQ(ButtonState("Jump"), "H--") << "a second source does not press again";
  input->KeyUp(KeyCode::Space);
  Frames(1);
  EXPECT_EQ(ButtonState("Jump"), "H--") << "still held on screen";
  // The second control presses before the first lets go, so the button has a holder throughout and
  // no release shows in between.
  secondOnScreen->Pressed();
  onScreen->Released();
  Frames(1);
  EXPECT_EQ(ButtonState("Jump"), "H--");
  secondOnScreen.reset();  // the control went away while held
  Frames(1);
  EXPECT_EQ(ButtonState("Jump"), "--U");
}

TEST_F(InputFixture, ButtonsFollowEveryKeyStillHeldAndAGamepadAxisAlone) {
  // The keys come second in the initializer, the gamepad axes fifth and the axis threshold last.
  // With 0.5, the 0.7 sent below counts as held and 0.0 as released.
  ButtonBinding jump{"Jump", {KeyCode::Space, KeyCode::J}, {}, {}, {}, 0.5f};
  ButtonBinding fire{"Fire", {KeyCode::LeftCtrl}, {}, {}, {GamepadAxis::RightTrigger}, 0.5f};
  input->SetBindings({{jump, fire}, {}});
  input->KeyDown(KeyCode::Space);
  input->KeyDown(KeyCode::J);
  input->KeyDown(KeyCode::LeftCtrl);
  Frames(1);
  // Each button loses one key here, but only "Fire" has no other key down, so only "Fire" reads a
  // release.
  input->KeyUp(KeyCode::Space);
  input->KeyUp(KeyCode::LeftCtrl);
  Frames(1);
  EXPECT_EQ(ButtonState("Jump"), "H--") << "J is still down";
  EXPECT_EQ(ButtonState("Fire"), "--U");
  input->KeyUp(KeyCode::J);
  input->GamepadAxis(GamepadAxis::RightTrigger, 0.7f);
  Frames(1);
  EXPECT_EQ(ButtonState("Jump"), "--U");
  EXPECT_EQ(ButtonState("Fire"), "HD-") << "the trigger with no key held";
  input->GamepadAxis(GamepadAxis::RightTrigger, 0.0f);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
  EXPECT_FALSE(TouchInput::GetKeyUp(KeyCode::J)) << "a release shows for one frame only";

  // Held whenever the trigger reads at least 0: even at rest.
  ButtonBinding aim{"Aim", {}, {}, {}, {GamepadAxis::LeftTrigger}, 0.0f};
  input->SetBindings({{jump, fire, aim}, {}});
  Frames(1);
  EXPECT_EQ(ButtonState("Aim"), "HD-") << "an axis at rest meets a threshold of 0";
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverythingHeld) {
  Bind(R"({ "buttons": { "Fire": { "keys": ["LeftCtrl"] }, "Zoom": { "mouse": [1] } },
            "axes": { "Move": { "gamepadAxis": "LeftX" } } })");
  input->KeyDown(KeyCode::LeftCtrl);
  input->MouseButton(1, true);
  input->GamepadAxis(GamepadAxis::LeftX, 1.0f);
  Frames(1);
  // The release goes through the next poll like an ordinary one, so code waiting for the up edge
  // still sees it.
  input->ReleaseAll();
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
  EXPECT_EQ(ButtonState("Zoom"), "--U");
  EXPECT_EQ(TouchInput::GetAxisRaw("Move"), 0.0f);
}

TEST_F(InputFixture, UnknownNamesReadReleasedAndWarnOnce) {
  Bind(R"({ "buttons": { "Fire": {} } })");
  Frames(1);
  // Three rounds make six queries with the misspelt name, yet only the first of each kind may log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(TouchInput::GetButtonDown("Fier"));
    EXPECT_EQ(TouchInput::GetAxis("Fier"), 0.0f);
    Frames(1);
  }
  int warnings = 0;
  // Adds one per log line that holds the quoted name, however often the name occurs in that line.
  for (const LogLine& l : log->lines()) warnings += l.text.find("\"Fier\"") != std::string::npos;
  EXPECT_EQ(warnings, 2) << "one for the button, one for the axis";
  EXPECT_FALSE(log->ContainsSubstring("\"Fire\"")) << "a bound name with no device source is known";
}

TEST_F(InputFixture, SimulatedPressNeedsNoBindingAndScenarioStepsAlternate) {
  // One call queues both the press and the release, which then show in successive frames. The test
  // loads no bindings, so the empty log at the end shows that simulating a name is enough to make
  // it known.
  input->SimulatePress("Select Weapon 3");
  Frames(1);
  EXPECT_EQ(ButtonState("Select Weapon 3"), "HD-");
  Frames(1);
  EXPECT_EQ(ButtonState("Select Weapon 3"), "--U");
  EXPECT_TRUE(log->lines().empty());
}

}  // namespace
}  // namespace sniper::test
