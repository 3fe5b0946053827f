// On-screen controls driven through the UI's pointer routing, read back
// through the named buttons and axes.
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"
#include "tests/input/InputTestSupport.h"

namespace sniper::test {
namespace {

// Controls are centred on the canvas, so an offset from this point is also the finger's offset
// from the middle of the control.
constexpr Vec2 kCentre{640, 360};  // the middle of a 1280x720 screen

class TouchControls : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    Screen::SetSize(1280, 720);
    // The move axes are bound without a device, so what they read here comes from the stick.
    // "Fire" and the mouse axes do have a device source, which lets tests mix it with touch.
    Bind(R"({ "buttons": { "Fire": { "mouse": [0] } },
              "axes": { "Joystick Move X": {}, "Joystick Move Y": {}, "Mouse X": { "mouse": "X", "scale": 0.1 },
                        "Mouse Y": { "mouse": "Y", "scale": 0.1 } } })");
    canvas = Make("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();  // no scaler: canvas units are screen pixels
  }

  // A size x size image centred under `parent`.
  GameObject* MakeImage(const std::string& name, GameObject* parent, float size) {
    GameObject* go = Make(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->sizeDelta = {size, size};
    go->AddComponent<Image>();
    return go;
  }
  template <typename T>
  T* MakeControl(const std::string& name) {
    // The image gives the control an area to hit: 200 units across, so a finger 20 pixels from the
    // centre is on it and one 500 pixels away is off it.
    return MakeImage(name, canvas, 200)->AddComponent<T>();
  }
  // The knob exists before the stick wakes and looks for it.
  TouchJoystick* MakeJoystick() {
    GameObject* base = MakeImage("Stick", canvas, 200);
    MakeImage("Knob", base, 80);
    return base->AddComponent<TouchJoystick>();
  }

  // The UI handles the event at once, so colours change before the next frame, while named buttons
  // and axes change only after Frames. A different id is a different finger.
  void Pointer(PointerInput::Action action, Vec2 at, int id = 0) { UISystem::Get().ProcessPointer({id, at, action}); }
  Vec2 Move() { return {TouchInput::GetAxis("Joystick Move X"), TouchInput::GetAxis("Joystick Move Y")}; }

  GameObject* canvas = nullptr;
};

void ExpectVecNear(Vec2 a, Vec2 b, const std::string& what) {
  // The tolerance covers expected values written with few digits, such as 70.7107 for 100 divided
  // by the square root of 2.
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

TEST_F(TouchControls, JoystickDragMovesTheKnobAndFeedsBothAxesPastTheDeadZone) {
  TouchJoystick* stick = MakeJoystick();
  stick->movementRange = 100;
  stick->deadZone = 0.2f;
  RectTransform* knob = stick->knob.Get();
  ASSERT_NE(knob, nullptr) << "the first child is the knob";

  // The knob offset is the finger's, cut to a length of 100. The dead zone applies to that length
  // and not to each axis: (-60, 80) has length 100, so it reads full strength and keeps its
  // direction as (-0.6, 0.8). Per axis, 0.6 would have become 0.5.
  struct Case {
    Vec2 finger;  // from the centre, pixels
    Vec2 knob;
    Vec2 axes;
  } cases[] = {
      {{10, 0}, {10, 0}, {0, 0}},                // inside the dead zone
      {{50, 0}, {50, 0}, {0.375f, 0}},           // (0.5 - 0.2) / 0.8
      {{0, -150}, {0, -100}, {0, -1}},           // held at the rim
      {{-60, 80}, {-60, 80}, {-0.6f, 0.8f}},     // on the rim, diagonal
      {{300, 300}, {70.7107f, 70.7107f}, {0.707107f, 0.707107f}},
  };
  // One press starts a single drag that runs through all the cases, so each row also checks that
  // nothing is left over from the row before.
  Pointer(PointerInput::Action::Down, kCentre + Vec2(0, 0));
  for (const Case& c : cases) {
    Pointer(PointerInput::Action::Move, kCentre + c.finger);
    Frames(1);
    std::string what = "finger at " + std::to_string(c.finger.x) + "," + std::to_string(c.finger.y);
    ExpectVecNear(knob->anchoredPosition, c.knob, what);
    ExpectVecNear(Move(), c.axes, what);
    ExpectVecNear(stick->value(), c.axes, what);
  }
  // The finger lifts far outside the stick's image, and the stick must still get the release and
  // return to rest.
  Pointer(PointerInput::Action::Up, kCentre + Vec2(300, 300));
  Frames(1);
  ExpectVecNear(knob->anchoredPosition, {0, 0}, "released");
  ExpectVecNear(Move(), {0, 0}, "released");
}

TEST_F(TouchControls, JoystickFollowsTheFirstFingerFromTheFirstPixel) {
  TouchJoystick* stick = MakeJoystick();
  stick->axesToUse = JoystickAxes::OnlyHorizontal;
  // Range and dead zone stay at their defaults, and the expected values amount to 0.01 per pixel:
  // 3 pixels read 0.03 and 6 read 0.06.
  Pointer(PointerInput::Action::Down, kCentre + Vec2(3, 40), 0);
  Frames(1);
  ExpectVecNear(Move(), {0.03f, 0}, "the press itself moves the stick; the vertical is not used");
  // If this finger took over the stick, the horizontal axis would jump to about -0.9.
  Pointer(PointerInput::Action::Down, kCentre + Vec2(-90, 0), 1);  // a second thumb lands on it
  Pointer(PointerInput::Action::Move, kCentre + Vec2(6, 40), 0);  // well under the drag threshold
  Frames(1);
  ExpectVecNear(Move(), {0.06f, 0}, "the first finger keeps it, and every pixel counts");
  Pointer(PointerInput::Action::Up, kCentre + Vec2(-90, 0), 1);
  Frames(1);
  ExpectVecNear(Move(), {0.06f, 0}, "lifting the other finger changes nothing");
  stick->gameObject()->SetActive(false);
  Frames(1);
  ExpectVecNear(Move(), {0, 0}, "a hidden stick lets go");
}

TEST_F(TouchControls, ButtonHoldsItsNameWhileAFingerIsDownAndTints) {
  TouchButton* fire = MakeControl<TouchButton>("Fire");
  Image* image = fire->GetComponent<Image>();
  fire->SetColor({1, 1, 1, 0.5f});  // the layout editor's transparency
  EXPECT_EQ(image->color, Color(1, 1, 1, 0.5f));

  Pointer(PointerInput::Action::Down, kCentre, 0);
  // Red, green and blue drop to 0.6 of the set colour while alpha stays at 0.5.
  EXPECT_EQ(image->color, Color(0.6f, 0.6f, 0.6f, 0.5f)) << "pressed shade, same transparency";
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "HD-");
  // The second finger lands before the first one lifts, so the button is held without a gap.
  // Sliding off does not release it; only the lifting of its last finger does.
  Pointer(PointerInput::Action::Down, kCentre + Vec2(20, 0), 1);
  Pointer(PointerInput::Action::Move, kCentre + Vec2(500, 0), 0);  // the thumb slides off
  Pointer(PointerInput::Action::Up, kCentre + Vec2(500, 0), 0);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "H--") << "the second finger still holds it";
  Pointer(PointerInput::Action::Up, kCentre, 1);
  EXPECT_EQ(image->color, Color(1, 1, 1, 0.5f));
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");

  // Tapped between two frames, with the mouse also clicking elsewhere.
  Pointer(PointerInput::Action::Down, kCentre, 0);
  Pointer(PointerInput::Action::Up, kCentre, 0);
  // Mouse button 0 is bound to "Fire" too, so the tap and the click overlap on one name. Together
  // they must give one press, then one release once both have let go.
  input->MouseButton(0, true);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "HD-");
  input->MouseButton(0, false);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
}

TEST_F(TouchControls, ButtonHiddenWhileHeldReleasesItsName) {
  TouchButton* fire = MakeControl<TouchButton>("Fire");
  Pointer(PointerInput::Action::Down, kCentre);
  Frames(1);
  // Hiding has to release the name by itself, because the finger is still down and its Up event
  // comes only after the button is shown again.
  fire->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "--U");
  fire->gameObject()->SetActive(true);
  Pointer(PointerInput::Action::Up, kCentre);
  Frames(1);
  EXPECT_EQ(ButtonState("Fire"), "---") << "the old finger's release is not a new press";
}

TEST_F(TouchControls, LookPadFeedsItsDragForOneFrameInReferencePixels) {
  CanvasScaler* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;  // default reference 1920x1080 on a 1280x720 screen
  // Read from the canvas rather than written out. With that reference both screen ratios are 2/3,
  // so 10 screen pixels become 15 reference pixels.
  float scale = canvas->GetComponent<Canvas>()->scaleFactor();
  ASSERT_GT(scale, 0.0f);
  TouchPad* pad = MakeControl<TouchPad>("LookPad");
  pad->sensitivity = 0.05f;
  Pointer(PointerInput::Action::Down, kCentre);
  Pointer(PointerInput::Action::Move, kCentre + Vec2(4, -2));
  // Positions are absolute, so the two moves of this frame add up to (10, -6) from the press.
  Pointer(PointerInput::Action::Move, kCentre + Vec2(10, -6));
  input->MouseMove(3, 0);  // the real mouse moves too: the stronger one counts
  Frames(1);
  // The pad gives 15 * 0.05 = 0.75 against 3 * 0.1 = 0.3 from the mouse. A sum would read 1.05, so
  // the check tells the two rules apart.
  EXPECT_NEAR(TouchInput::GetAxisRaw("Mouse X"), 10 / scale * 0.05f, 1e-5);
  EXPECT_NEAR(TouchInput::GetAxisRaw("Mouse Y"), -6 / scale * 0.05f, 1e-5);
  // No Up was sent: the finger still rests on the pad, and the drag of the last frame must not be
  // fed again.
  Frames(1);
  EXPECT_EQ(TouchInput::GetAxisRaw("Mouse X"), 0.0f) << "a finger at rest does not turn the view";
}

}  // namespace
}  // namespace sniper::test
