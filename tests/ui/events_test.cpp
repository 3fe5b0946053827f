/*
 * Drives simulated pointer input through the UI system and checks which component reacts, in what
 * order and with what tint. Two small components serve as receivers: one logs the pointer hooks it
 * gets, the other is the target that scene-file calls reach by method name. Tests build a canvas
 * with the fixture's helpers, attach counting listeners, then tap by screen point, by object or by
 * path. Click totals run on through a test, so later expectations build on earlier taps.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/ui/UIFixture.h"

namespace sniper::test {

// Records the pointer hooks it gets; takes clicks only when asked to.
class PointerProbe : public Behaviour {
 public:
  // Hook names in order of arrival. Tests compare the whole list for order, or count one name, and
  // clear it between gestures.
  std::vector<std::string> events;
  bool useClicks = false;
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
  // The click is logged before the choice to take it, so a click that is let through to the parent
  // still counts. Use() is callable through the const reference and is what stops the bubbling.
  void OnPointerClick(const PointerEventData& e) override {
    events.push_back("click");
    if (useClicks) e.Use();
  }
  void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(const PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  // Empty because no scene file here sets a field or calls a method of this class by name.
  static void Reflect(TypeBuilder<PointerProbe>&) {}
};
SNIPER_COMPONENT(PointerProbe)

// Target of persistent calls in scene files.
class ClickCounter : public Behaviour {
 public:
  int count = 0;
  int added = 0;
  float level = 0;
  std::string said;
  void Count() { ++count; }
  void Add(int n) { added += n; }
  void SetLevel(float v) { level = v; }
  void Say(const std::string& s) { said = s; }
  // Scene calls find a method by the quoted name given here, so renaming one breaks the JSON
  // below. The parameter type decides how the argument text is read: "5" reaches Add as the int 5,
  // while "five" is refused.
  static void Reflect(TypeBuilder<ClickCounter>& t) {
    t.Field("count", &ClickCounter::count)
        .Method("Count", &ClickCounter::Count)
        .Method("Add", &ClickCounter::Add)
        .Method("SetLevel", &ClickCounter::SetLevel)
        .Method("Say", &ClickCounter::Say);
  }
};
SNIPER_COMPONENT(ClickCounter)

namespace {

class EventsTest : public UIFixture {
 protected:
  // Counts clicks of a button from now on.
  std::shared_ptr<int> Counter(Button* b) {
    // The count is shared between the listener and the test. The lambda holds its own pointer, so
    // the number stays valid after this helper returns, where a reference to a local would dangle.
    auto n = std::make_shared<int>(0);
    // Adds to the button's listeners and replaces none, so a button keeps whatever else it was set
    // up to do.
    b->onClick.AddListener([n] { ++*n; });
    return n;
  }
};

TEST_F(EventsTest, TheFrontMostElementTakesTheTap) {
  GameObject* high = MakeCanvas("High", 5);
  GameObject* low = MakeCanvas("Low", 0);  // enabled later, but sorted below
  auto inHigh = Counter(MakeButton("A", high, {0, 0}));
  auto inLow = Counter(MakeButton("B", low, {0, 0}));
  Vec2 middle{640, 360};

  Tap(middle);
  EXPECT_EQ(*inHigh, 1);
  EXPECT_EQ(*inLow, 0);

  // Moves High from 5 to -1, below Low's 0. The same tap then reaches B, which shows the order is
  // read anew and not fixed when the canvas is made.
  high->GetComponent<Canvas>()->sortingOrder = -1;
  Tap(middle);
  EXPECT_EQ(*inLow, 1);

  // Inside one canvas the later sibling lies on top, until it is moved first.
  Button* first = MakeButton("First", low, {0, 0});
  // Both new buttons also cover B, and Low is now the front canvas, so the tap is decided by
  // sibling order alone.
  Button* second = MakeButton("Second", low, {0, 0});
  auto firstClicks = Counter(first), secondClicks = Counter(second);
  Tap(middle);
  EXPECT_EQ(*secondClicks, 1);
  // Second drops beneath its siblings and First, now the last one, is on top. Second's count must
  // stay at 1.
  second->transform()->SetAsFirstSibling();
  Tap(middle);
  EXPECT_EQ(*firstClicks, 1);
  EXPECT_EQ(*secondClicks, 1);
}

TEST_F(EventsTest, ABlockingCanvasGroupStopsTapsToWhatLiesBehind) {
  GameObject* canvas = MakeCanvas();
  Button* button = MakeButton("Play", canvas, {0, 0});
  auto clicks = Counter(button);
  // Made after the button under the same canvas, so it is the later sibling and lies over the
  // button.
  GameObject* cover = MakeImage("Cover", canvas, {0, 0}, {600, 400});
  auto* group = cover->AddComponent<CanvasGroup>();

  struct Case {
    const char* what;
    float alpha;
    bool blocks;
    bool coverActive;
    bool reaches;
  };
  // Alpha and blocking are varied apart: a cover with alpha 0 still stops the tap, and a fully
  // visible one lets it through once blocksRaycasts is off.
  const Case cases[] = {
      {"blocking cover", 1.0f, true, true, false},
      {"invisible but blocking", 0.0f, true, true, false},
      {"cover lets taps through", 1.0f, false, true, true},
      {"cover hidden", 1.0f, true, false, true},
  };
  // Running total over the cases: 0, 0, 1, 2. A tap that wrongly got through would shift the later
  // totals too.
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group->alpha = c.alpha;
    group->blocksRaycasts = c.blocks;
    cover->SetActive(c.coverActive);
    // Cleared per case, so the message expected below cannot be left over from the case before.
    log->Clear();
    EXPECT_EQ(ui().Click(button->gameObject()), c.reaches);
    expected += c.reaches ? 1 : 0;
    EXPECT_EQ(*clicks, expected);
    if (!c.reaches) {
      EXPECT_TRUE(log->ContainsSubstring("the tap lands on '/Canvas/Cover'"));
    }
  }
}

TEST_F(EventsTest, ANonInteractableButtonSwallowsTheTapWithoutActing) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {800, 600});
  // Sits on the button's parent to catch a click that bubbles past the disabled button.
  auto* parentProbe = panel->AddComponent<PointerProbe>();
  Button* button = MakeButton("Buy", panel, {0, 0});
  // With no fade the tint lands at once, so the colour can be checked without running frames.
  button->colors.fadeDuration = 0;
  auto clicks = Counter(button);

  button->interactable = false;
  // False means that nothing acted on the click, not that the button was missed; the parent's
  // empty click count shows it was still swallowed.
  EXPECT_FALSE(ui().Click(button->gameObject()));
  EXPECT_EQ(*clicks, 0);
  EXPECT_EQ(parentProbe->Count("click"), 0) << "the greyed button still takes the tap";
  EXPECT_EQ(button->GetComponent<Image>()->rendererColor(), button->colors.disabledColor);

  // A group above that forbids interaction does the same.
  button->interactable = true;
  // The button itself is interactable again here, so only the group on its parent can refuse the
  // tap.
  auto* group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(ui().Click(button->gameObject()));
  EXPECT_EQ(*clicks, 0);

  group->interactable = true;
  EXPECT_TRUE(ui().Click(button->gameObject()));
  EXPECT_EQ(*clicks, 1);
  EXPECT_EQ(button->GetComponent<Image>()->rendererColor(), button->colors.normalColor);
}

TEST_F(EventsTest, ReplacingListenersAtRunTimeRunsOnlyTheNewOne) {
  Button* button = MakeButton("Shared", MakeCanvas(), {0, 0});
  std::vector<std::string> ran;
  button->onClick.AddListener([&] { ran.push_back("old"); });
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { ran.push_back("new"); });
  EXPECT_TRUE(ui().Click(button->gameObject()));
  // Comparing the whole list also proves that the removed listener did not run.
  EXPECT_EQ(ran, std::vector<std::string>{"new"});

  // A listener that fails ends only itself.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([] { throw std::runtime_error("boom"); });
  button->onClick.AddListener([&] { ran.push_back("after"); });
  ui().Click(button->gameObject());
  // The throwing listener was added first, so "after" can only appear if the exception was caught
  // around that one call and logged.
  EXPECT_EQ(ran.back(), "after");
  EXPECT_TRUE(log->ContainsSubstring("boom"));
}

TEST_F(EventsTest, PersistentCallsFromASceneFileCallMethodsByName) {
  TempDir dir;
  // The five onClick entries mix good and bad calls on purpose. Entry 1 names no component, so it
  // has to be found through its method; entries 2 and 3 must fail without stopping entry 4.
  dir.Write("Menu.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
     "children": [
       {"name": "Counter", "components": [{"type": "ClickCounter"}]},
       {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
             {"target": "Canvas/Counter", "component": "ClickCounter", "method": "Count"},
             {"target": "Canvas/Counter", "method": "Add", "argument": "5"},
             {"target": "Canvas/Counter", "component": "ClickCounter", "method": "Missing"},
             {"target": "Canvas/Counter", "component": "ClickCounter", "method": "Add", "argument": "five"},
             {"target": "Canvas/Counter", "component": "ClickCounter", "method": "Say", "argument": "hello"}]}}]},
       {"name": "Volume", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300]}},
          {"type": "Slider", "fields": {"maxValue": 10, "onValueChanged": [
             {"target": "Canvas/Counter", "component": "ClickCounter", "method": "SetLevel"},
             {"target": "Canvas/Counter", "component": "ClickCounter", "method": "Count"}]}}]}]}]})");
  std::string error;
  // An assertion that ends the test, because the next line dereferences the result of Find, which
  // is null if the scene did not load.
  ASSERT_TRUE(engine->scenes().LoadSceneFile(dir.File("Menu.json"), "Menu", &error)) << error;
  auto* counter = GameObject::Find("Canvas/Counter")->GetComponent<ClickCounter>();

  EXPECT_TRUE(ui().Click("Canvas/Play"));
  EXPECT_EQ(counter->count, 1);
  // Exactly 5: the call with "five" must add nothing.
  EXPECT_EQ(counter->added, 5);
  EXPECT_EQ(counter->said, "hello");
  // Calls are numbered from zero, so the third entry is reported as call 2.
  EXPECT_TRUE(log->ContainsSubstring("'/Canvas/Play' Button.onClick: call 2 (ClickCounter.Missing): no method of that name on '/Canvas/Counter'"));
  EXPECT_TRUE(log->ContainsSubstring("argument 'five' is not an int"));

  // A value event with no argument passes its value on.
  GameObject::Find("Canvas/Volume")->GetComponent<Slider>()->SetValue(7.5f);
  // 7.5 lies within the slider's maxValue of 10. SetLevel receives it, while Count, which takes no
  // parameter, runs from the same event and raises the count from 1 to 2.
  EXPECT_FLOAT_EQ(counter->level, 7.5f);
  EXPECT_EQ(counter->count, 2);
}

TEST_F(EventsTest, TapsBubbleFromTheHitObjectUntilAHandlerTakesThem) {
  GameObject* canvas = MakeCanvas();
  Button* button = MakeButton("Button", canvas, {0, 0});
  auto clicks = Counter(button);
  GameObject* label = MakeRect("Label", button->gameObject(), {0, 0}, {200, 100});
  label->AddComponent<Text>()->text = "Play";

  // The label is hit, the button behind it acts.
  EXPECT_TRUE(ui().Click(label));
  EXPECT_EQ(*clicks, 1);

  // A game handler on the label that does not take the click lets it go on.
  auto* probe = label->AddComponent<PointerProbe>();
  EXPECT_TRUE(ui().Click(label));
  EXPECT_EQ(probe->Count("click"), 1);
  EXPECT_EQ(*clicks, 2);

  // One that takes it stops it there.
  probe->useClicks = true;
  // Still true although the button did not act: the result tells that some handler took the click,
  // here the probe.
  EXPECT_TRUE(ui().Click(label));
  EXPECT_EQ(probe->Count("click"), 2);
  EXPECT_EQ(*clicks, 2);
}

TEST_F(EventsTest, HooksArriveInPressOrder) {
  GameObject* canvas = MakeCanvas();
  GameObject* pad = MakeImage("Pad", canvas, {0, 0}, {600, 400});
  auto* probe = pad->AddComponent<PointerProbe>();

  Tap({640, 360});
  // A lifted finger no longer hovers, so a plain tap ends with an exit after the click.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

  probe->events.clear();
  Down({640, 360});
  Move({700, 360});
  Move({720, 360});
  Up({720, 360});
  // The first move, 60 pixels, passes the threshold and gives both "begin" and "drag"; the second
  // gives only "drag". The release sends "up" before "end", with no click between them.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "end", "exit"}));
}

TEST_F(EventsTest, MovingAsFarAsTheDragThresholdCancelsTheClick) {
  GameObject* canvas = MakeCanvas();
  Make("EventSystem")->AddComponent<EventSystem>()->pixelDragThreshold = 10;
  // At 400 by 300, even the 40 pixel move stays inside the button, so only the threshold can
  // cancel a click in these cases.
  Button* button = MakeButton("Fire", canvas, {0, 0}, {400, 300});
  auto clicks = Counter(button);
  Vec2 c = Centre(button->gameObject());

  struct Case {
    std::vector<Vec2> path;  // moves after the press, relative to it
    bool clicks;
  };
  // The threshold is inclusive and measured in a straight line: 9 still clicks, 10 does not, and
  // (6, 8) counts as 10 because 36 + 64 = 100.
  const Case cases[] = {
      {{{9, 0}}, true},
      {{{6, 8}}, false},  // 10 pixels diagonally
      {{{10, 0}}, false},
      {{{40, 0}, {0, 0}}, false},  // out and back still is a drag
  };
  int expected = 0;
  for (const Case& k : cases) {
    Down(c);
    Vec2 last = c;
    // Offsets count from the press point, not from the previous move. The assignment inside the
    // call keeps the last position, so the release happens where the path ended.
    for (Vec2 d : k.path) Move(last = c + d);
    EXPECT_EQ(Up(last), k.clicks) << "moved to " << last.x - c.x << "," << last.y - c.y;
    expected += k.clicks ? 1 : 0;
    EXPECT_EQ(*clicks, expected);
  }

  // Released outside the button: no click either.
  Down(c);
  // No move is sent first; the finger simply lifts near the screen corner, away from the button.
  Up({5, 5});
  EXPECT_EQ(*clicks, expected);
}

TEST_F(EventsTest, FingersPressButtonsIndependently) {
  GameObject* canvas = MakeCanvas();
  Button* left = MakeButton("Left", canvas, {-400, 0});
  Button* right = MakeButton("Right", canvas, {400, 0});
  auto leftClicks = Counter(left), rightClicks = Counter(right);

  Down(Centre(left->gameObject()), 0);
  // The last argument is the pointer id. Finger 1 goes down while finger 0 is still held, and each
  // must keep its own pressed button.
  Down(Centre(right->gameObject()), 1);
  EXPECT_TRUE(left->isPointerDown());
  EXPECT_TRUE(right->isPointerDown());
  Up(Centre(right->gameObject()), 1);
  EXPECT_EQ(*rightClicks, 1);
  EXPECT_EQ(*leftClicks, 0);
  // Lifting finger 1 must not release the button that finger 0 holds.
  EXPECT_TRUE(left->isPointerDown());
  Up(Centre(left->gameObject()), 0);
  EXPECT_EQ(*leftClicks, 1);
  EXPECT_FALSE(left->isPointerInside()) << "a lifted finger leaves the button";
}

TEST_F(EventsTest, QueuedInputIsHandledInTheNextFrame) {
  Button* button = MakeButton("Pause", MakeCanvas(), {0, 0});
  auto clicks = Counter(button);
  Vec2 c = Centre(button->gameObject());
  ui().QueuePointer({3, c, PointerInput::Action::Down});
  // Press and release wait in the same queue and are handled in order within one frame, so a quick
  // tap is not lost between frames.
  ui().QueuePointer({3, c, PointerInput::Action::Up});
  // Guards against input being handled at the moment it is queued.
  EXPECT_EQ(*clicks, 0);
  Frames(1);
  EXPECT_EQ(*clicks, 1);
}

TEST_F(EventsTest, TheMouseHighlightsPressesAndFadesTheTint) {
  Button* button = MakeButton("Shop", MakeCanvas(), {0, 0});
  Image* image = button->GetComponent<Image>();
  button->colors.fadeDuration = 0;
  Vec2 c = Centre(button->gameObject());
  const int mouse = PointerInput::kMousePointerId;

  // The mouse can hover without a press, so a move alone highlights, and after the release the
  // button returns to the highlighted tint and not the normal one.
  ui().ProcessPointer({mouse, c, PointerInput::Action::Move});
  EXPECT_EQ(image->rendererColor(), button->colors.highlightedColor);
  ui().ProcessPointer({mouse, c, PointerInput::Action::Down});
  EXPECT_EQ(image->rendererColor(), button->colors.pressedColor);
  ui().ProcessPointer({mouse, c, PointerInput::Action::Up});
  EXPECT_EQ(image->rendererColor(), button->colors.highlightedColor);
  EXPECT_TRUE(ui().IsPointerOverUI(mouse));

  // With a fade the tint moves over real time, frame by frame.
  button->colors.fadeDuration = 0.1f;
  ui().ProcessPointer({mouse, {5, 5}, PointerInput::Action::Move});
  EXPECT_FALSE(ui().IsPointerOverUI(mouse));
  // Leaving only starts the fade; the tint has not changed until a frame runs.
  EXPECT_EQ(image->rendererColor(), button->colors.highlightedColor);
  // Three frames of 1/60 s make 0.05 s, half of the 0.1 s fade, so green must lie strictly between
  // its two ends. Six more bring it to 0.15 s, past the end.
  Frames(3);
  float g = image->rendererColor().g;
  EXPECT_GT(g, button->colors.highlightedColor.g);
  EXPECT_LT(g, 1.0f);
  Frames(6);
  EXPECT_EQ(image->rendererColor(), button->colors.normalColor);
}

TEST_F(EventsTest, AHandlerThatDestroysItsButtonEndsTheTapCleanly) {
  GameObject* canvas = MakeCanvas();
  Button* button = MakeButton("Close", canvas, {0, 0});
  GameObject* go = button->gameObject();
  // Destroys the button while its own click event is still running, so the event code must not
  // touch the button once the listener returns.
  button->onClick.AddListener([go] { Object::DestroyImmediate(go); });
  // The click still counts as handled. From here on go and button dangle, which is why the checks
  // below look the object up by path.
  EXPECT_TRUE(ui().Click(go));
  EXPECT_EQ(GameObject::Find("Canvas/Close"), nullptr);
  EXPECT_FALSE(ui().Click("Canvas/Close"));
  // Two more frames let the UI system run with the destroyed object gone, which would bring out
  // any pointer state still referring to it.
  Frames(2);
}

}  // namespace
}  // namespace sniper::test
