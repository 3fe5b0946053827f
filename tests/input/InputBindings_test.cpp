// The bindings file: errors name the file and the place, bad entries cost
// only themselves, and the shipped file defines every name the game reads.
#include <gmock/gmock.h>

#include "platform/core/Assets.h"
#include "platform/input/InputBindings.h"
#include "tests/input/InputTestSupport.h"

namespace sniper::test {
namespace {

// One faulty document and the single message it must produce.
struct BadCase {
  const char* text;
  const char* error;  // expected in full
};

// A message is the file name, a JSON Pointer to the place and the reason. Array entries are given
// by index, and a slash inside a name is written ~1, so the axis Look/Up appears as Look~1Up. Some
// values sit right on a limit: a gamepadThreshold of 0 and a deadZone of 1 are both just outside.
TEST(BindingsFile, ReportsEachErrorWithFileAndPointer) {
  const BadCase cases[] = {
      {R"({"buttons": {"Fire": {"keys": ["Spce"]}}})", "b.json: /buttons/Fire/keys/0: unknown key \"Spce\""},
      {R"({"buttons": {"Fire": {"kyes": ["Space"]}}})", "b.json: /buttons/Fire/kyes: unknown field \"kyes\""},
      {R"({"buttons": {"Fire": {"keys": "Space"}}})", "b.json: /buttons/Fire/keys: must be an array of key names"},
      {R"({"buttons": {"Fire": {"mouse": [7]}}})", "b.json: /buttons/Fire/mouse/0: must be a mouse button number 0..4"},
      {R"({"buttons": {"Fire": {"gamepad": ["RightTriger"]}}})",
       "b.json: /buttons/Fire/gamepad/0: unknown gamepad button or axis \"RightTriger\""},
      {R"({"buttons": {"Fire": {"gamepadThreshold": 0}}})",
       "b.json: /buttons/Fire/gamepadThreshold: must be > 0 and <= 1, is 0"},
      {R"({"buttons": {"Fire": 3}})", "b.json: /buttons/Fire: must be an object"},
      {R"({"axes": {"Look/Up": {"mouse": "Z"}}})", "b.json: /axes/Look~1Up/mouse: must be \"X\", \"Y\" or \"Wheel\""},
      {R"({"axes": {"H": {"gamepadAxis": "LeftZ"}}})",
       "b.json: /axes/H/gamepadAxis: must be one of LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, is \"LeftZ\""},
      {R"({"axes": {"H": {"sensitivity": -3}}})", "b.json: /axes/H/sensitivity: must be > 0 and <= 1e+06, is -3"},
      {R"({"axes": {"H": {"deadZone": 1}}})", "b.json: /axes/H/deadZone: must be >= 0 and <= 0.99, is 1"},
      {R"({"axes": {"H": {"snap": "yes"}}})", "b.json: /axes/H/snap: must be true or false"},
      {R"({"axes": {"H": {"gamepadPositive": ["DpadRite"]}}})",
       "b.json: /axes/H/gamepadPositive/0: unknown gamepad button \"DpadRite\""},
      {R"({"buttons": {"Use": {}}, "axes": {"Use": {}}})",
       "b.json: /axes/Use: \"Use\" is already a button; a name is either a button or an axis"},
      {R"({"button": {}})", "b.json: /button: unknown field \"button\""},
  };
  for (const BadCase& c : cases) {
    InputBindings out;
    BindingsLoadResult r = ParseBindingsText(c.text, "b.json", out);
    // One bad entry does not make the document unreadable. read stays true and the problem shows
    // only in errors.
    EXPECT_TRUE(r.read) << c.text;
    // ElementsAre with one argument demands exactly one error, so a mistake that set off a second
    // message would fail here.
    EXPECT_THAT(r.errors, ::testing::ElementsAre(c.error)) << c.text;
  }
}

// A root that is not an object, a section that is not an object, and text that breaks off. The
// third document has a good buttons section before its bad axes, so the parser must not write to
// out until it knows that the whole can be used.
TEST(BindingsFile, UnusableDocumentsAreRejectedWhole) {
  const char* cases[] = {"[1, 2]", R"({"buttons": []})", R"({"buttons": {"Fire": {}}, "axes": 5})", "{ \"buttons\": {"};
  for (const char* text : cases) {
    InputBindings out;
    // An entry already in the output shows whether a rejected document clears or adds to it.
    out.buttons.push_back({"Kept"});
    BindingsLoadResult r = ParseBindingsText(text, "b.json", out);
    EXPECT_FALSE(r.read) << text;
    // ASSERT and not EXPECT, because the next line reads errors[0].
    ASSERT_EQ(r.errors.size(), 1u) << text;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(r.errors[0].rfind("b.json: /", 0), 0u) << r.errors[0];
    ASSERT_EQ(out.buttons.size(), 1u) << "nothing taken from " << text;
    EXPECT_EQ(out.buttons[0].name, "Kept");
  }
}

// Fire fails on its unknown key and is dropped whole, while Jump and H from the same text are
// kept. That costs one error, not the document.
TEST(BindingsFile, BadEntryIsLeftOutAndTheOthersKept) {
  InputBindings out;
  BindingsLoadResult r = ParseBindingsText(R"({
    "buttons": { "Fire": {"keys": ["Spce"]}, "Jump": {"keys": ["space"], "gamepad": ["A", "RightTrigger"]} },
    "axes": { "H": {"negative": ["a"], "positive": ["D"], "sensitivity": 3, "gravity": 3, "snap": true} }
  })", "b.json", out);
  EXPECT_TRUE(r.read);
  EXPECT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(out.FindButton("Fire"), nullptr);
  const ButtonBinding* jump = out.FindButton("Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->keys, std::vector<KeyCode>{KeyCode::Space}) << "key names are not case-sensitive";
  // The one gamepad list may mix buttons and axes. Each name is sorted by its kind: A lands among
  // the buttons, RightTrigger among the axes.
  EXPECT_EQ(jump->gamepadButtons, std::vector<GamepadButton>{GamepadButton::A});
  EXPECT_EQ(jump->gamepadAxes, std::vector<GamepadAxis>{GamepadAxis::RightTrigger});
  const AxisBinding* h = out.FindAxis("H");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->negativeKeys, std::vector<KeyCode>{KeyCode::A});
  EXPECT_TRUE(h->snap);
}

// Walks every value from 1 up to Count, so a key added to the enum without a name, or with a name
// that another key already has, fails here.
TEST(BindingsFile, KeyNamesRoundTrip) {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  // None is not accepted as a key name, so a bindings file cannot bind it.
  EXPECT_EQ(KeyCodeFromName("None"), std::nullopt);
  EXPECT_EQ(KeyCodeName(KeyCode::Alpha7), std::string("Alpha7"));
  EXPECT_EQ(GamepadButtonFromName("dpadleft"), GamepadButton::DpadLeft);
}

// A failed reload leaves the live bindings as they were. The working binding is loaded first, so
// that there is something to lose.
TEST_F(InputFixture, BadReloadKeepsTheBindingsInEffectAndLogsTheFile) {
  Bind(R"({ "buttons": { "Fire": { "keys": ["LeftCtrl"] } } })");
  BindingsLoadResult r = input->LoadBindingsText("{ oops", "user.json");
  EXPECT_FALSE(r.read);
  // Text that does not parse has no place to point at, so the pointer is the bare root.
  EXPECT_TRUE(log->ContainsSubstring("user.json: /: not valid JSON"));
  // The press goes in after the failed load and needs a frame to be taken up. That Fire answers to
  // it proves the earlier binding still works.
  input->KeyDown(KeyCode::LeftCtrl);
  Frames(1);
  EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
}

TEST_F(InputFixture, MissingFileIsReportedByPath) {
  BindingsLoadResult r = input->LoadBindings("input/none.json");
  EXPECT_FALSE(r.read);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_THAT(r.errors[0], ::testing::HasSubstr("input/none.json: cannot open file"));
  // A path that climbs out with ".." is refused too.
  EXPECT_FALSE(input->LoadBindings("../outside.json").read) << "paths stay inside the assets folder";
}

// Every button and axis name the player's input record polls, plus the
// menus' generic names.
TEST_F(EngineFixture, ShippedBindingsLoadCleanAndDefineEveryNameTheGameReads) {
  InputSystem& input = InputSystem::Get();
  // The shipped file must load without a single log line. The message after << is evaluated only
  // when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log->lines().empty()) << log->lines().front().text;
  std::vector<std::string> buttons = {
      "Fire", "Fire1", "Zoom", "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Sprint", "Lean Left", "Lean Right",
      "Use", "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight", "Holster Weapon", "Drop Weapon",
      "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause", "Select Next Weapon",
      "Select Previous Weapon", "Select Next Grenade", "Left", "Right", "Forward", "Back", "Submit", "Cancel"};
  // Adds the ten names from "Select Weapon 0" to "Select Weapon 9".
  for (int i = 0; i <= 9; ++i) buttons.push_back("Select Weapon " + std::to_string(i));
  // EXPECT and not ASSERT, so one run lists all the missing names.
  for (const std::string& b : buttons) EXPECT_TRUE(input.HasButton(b)) << b;
  for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse Scroll Wheel", "Joystick Move X",
                        "Joystick Move Y", "Joystick Look X", "Joystick Look Y", "Xbox R Trigger", "Xbox Dpad X",
                        "Xbox Dpad Y", "Right Stick X", "Right Stick Y"})
    EXPECT_TRUE(input.HasAxis(a)) << a;
}

// The shipped defaults drive the controller names the weapon and inventory read.
TEST_F(EngineFixture, ShippedBindingsMapTheGamepad) {
  InputSystem& input = InputSystem::Get();
  // One physical trigger feeds two bindings: the axis "Xbox R Trigger" and, once past its
  // threshold, the button "Fire".
  input.GamepadAxis(GamepadAxis::RightTrigger, 1.0f);
  input.GamepadButton(GamepadButton::DpadUp, true);
  input.GamepadAxis(GamepadAxis::RightY, 0.5f);
  input.KeyDown(KeyCode::Alpha3);
  // All four inputs are fed in before a single frame, so each must show up in that same frame.
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Xbox R Trigger"), 1.0f);
  EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
  // The pad is a plain button, yet it is read as an axis: up counts as the positive side and gives
  // 1.
  EXPECT_EQ(TouchInput::GetAxisRaw("Xbox Dpad Y"), 1.0f);
  // The raw value comes through as it went in, neither smoothed nor rescaled.
  EXPECT_EQ(TouchInput::GetAxisRaw("Joystick Look Y"), 0.5f);
  EXPECT_TRUE(TouchInput::GetButtonDown("Select Weapon 3"));
}

}  // namespace
}  // namespace sniper::test
