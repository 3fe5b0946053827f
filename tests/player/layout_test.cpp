// The control-layout editor: a saved layout restored at the next mission per
// control (position, size, transparency), the factory reset, the pause
// while editing, dragging a copy with the pointer, and the drag threshold
// scaled to the screen density.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "player/DragableControl.h"
#include "player/UICustomization.h"
#include "player/uiSCrollerAdjustment.h"
#include "save/SaveKeys.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

// Builds a small scene of three live controls and three editor copies, drives the editor through
// its own calls or through pointer events, and reads back the rects, the image alphas and the
// stored keys. The editor takes up the stored layout as it wakes, so a test that needs one seeds
// the keys or sets the store before it calls Build. Position edits are written to a copy; size and
// alpha edits go through the editor to the selected entry. The live controls are then read to see
// what a save, a reset or an exit did to them. The last two tests use no editor and check only the
// drag threshold.
struct Factory {
  Vec2 position;
  bool stick;
};
// The index here is the entry number used throughout: by Select, by the per-control save keys and
// by the fixture's vectors. Build puts the live control and its copy at the same position, which
// is also the place a reset has to bring back.
const Factory kControls[] = {{{260, 260}, true}, {{-250, 250}, false}, {{-520, 170}, false}};

class LayoutTest : public EngineFixture {
 protected:
  // The keys are cleared before any component exists, so nothing wakes with a layout left by
  // another test. The screen size puts the canvas centre at (640, 360), which the pointer test
  // relies on.
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    engine->AddSystem<InputSystem>(false);
    Screen::SetSize(1280, 720);
  }

  GameObject* Canvas(const char* name) {
    GameObject* c = Make(name);
    c->AddComponent<RectTransform>();
    // The word class is needed: inside the fixture the plain name Canvas finds this method, which
    // hides the component type.
    c->AddComponent<class Canvas>();  // no scaler: canvas units are screen pixels
    return c;
  }
  GameObject* Child(GameObject* parent, const std::string& name, Vec2 pos = {0, 0}, Vec2 size = {100, 100}) {
    GameObject* go = Make(name);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform* r = go->AddComponent<RectTransform>();
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
  }

  // The live controls and their editor copies, then the editor itself, as
  // the scene places them (the editor wakes with what is stored).
  UICustomization* Build() {
    live = Canvas("Controls");
    GameObject* editorRoot = Make("Layout Editor");
    editorCanvas = Canvas("Editor");
    editorCanvas->SetActive(false);
    // Build runs twice in the restart test. Without the clearing, indices 0 to 2 would still give
    // pointers into the engine that was taken down.
    liveRects.clear();
    copies.clear();
    buttons.clear();
    sticks.clear();
    std::vector<UICustomization::UIButtons> entries;
    // Each pass adds one element to each of the four vectors, with nullptr in the one for the
    // other kind of control, so index i means the same control in all of them.
    for (int i = 0; i < 3; ++i) {
      const Factory& f = kControls[i];
      GameObject* control = Child(live, "Control " + std::to_string(i), f.position);
      control->AddComponent<Image>();
      if (f.stick) {
        // The knob has to be the joystick's first child, because LiveAlpha reads the transparency
        // there.
        Child(control, "Knob", {0, 0}, {40, 40})->AddComponent<Image>();
        sticks.push_back(control->AddComponent<TouchJoystick>());
        buttons.push_back(nullptr);
      } else {
        buttons.push_back(control->AddComponent<TouchButton>());
        sticks.push_back(nullptr);
      }
      GameObject* copy = Child(editorCanvas, "Copy " + std::to_string(i), f.position);
      copy->AddComponent<Image>();
      copy->AddComponent<DragableControl>()->entry = i;
      // The order of these three children matters: PictureAlpha takes the second one, by position
      // and not by name.
      Child(copy, "Frame")->AddComponent<Image>();
      Child(copy, "Picture")->AddComponent<Image>();
      Child(copy, "Shade")->AddComponent<Image>();
      liveRects.push_back(control->GetComponent<RectTransform>());
      copies.push_back(copy->GetComponent<RectTransform>());
      UICustomization::UIButtons e;
      e.controllButton = liveRects.back();
      e.dragableButton = copies.back();
      // The editor gets the factory place as data of its own, so ResetData can restore it after
      // the rects have moved.
      e.vectorPosition = {f.position.x, f.position.y, 0};
      entries.push_back(e);
    }
    // The object is inactive while the component is added and its fields are filled, so the editor
    // wakes only at the SetActive(true) below, with its entries, canvases and sliders in place.
    editorRoot->SetActive(false);
    UICustomization* editor = editorRoot->AddComponent<UICustomization>();
    editor->uiButtons = entries;
    editor->drageableUICanvas = editorCanvas;
    editor->playerControllCanvas = live;
    GameObject* sizeSlider = Child(editorCanvas, "Size");
    sizeSlider->AddComponent<Slider>()->maxValue = 3;
    editor->buttonSize = sizeSlider->GetComponent<Slider>();
    GameObject* fadeSlider = Child(editorCanvas, "Fade");
    editor->transparency = fadeSlider->AddComponent<Slider>();
    editorRoot->SetActive(true);
    Frames(1);
    return editor;
  }

  float PictureAlpha(int i) const {
    return copies[static_cast<size_t>(i)]->transform()->firstChild()->nextSibling()->gameObject()->GetComponent<Image>()->color.a;
  }
  // A button carries its transparency in normalColor, a joystick in the image of its knob; the
  // null entry in buttons tells the two apart.
  float LiveAlpha(int i) const {
    if (buttons[static_cast<size_t>(i)]) return buttons[static_cast<size_t>(i)]->normalColor.a;
    return liveRects[static_cast<size_t>(i)]->transform()->firstChild()->gameObject()->GetComponent<Image>()->color.a;
  }

  GameObject* live = nullptr;
  GameObject* editorCanvas = nullptr;
  std::vector<RectTransform*> liveRects, copies;
  std::vector<TouchButton*> buttons;
  std::vector<TouchJoystick*> sticks;
};

TEST_F(LayoutTest, ASavedLayoutComesBackPerControlAtTheNextMission) {
  TempDir dir;
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(dir.path());
  PlayerPrefs::SetStore(store.get());
  UICustomization* editor = Build();
  struct Edit {
    Vec2 moveTo;
    float size, alpha;
  };
  // The third edit keeps the factory place and size and changes only the alpha, so a value left
  // alone has to survive the restart as well as a changed one.
  const Edit edits[] = {{{300, 200}, 1.5f, 0.4f}, {{-100, 400}, 0.75f, 0.9f}, {{-520, 170}, 1.0f, 0.25f}};
  editor->CustomizeControll();
  for (int i = 0; i < 3; ++i) {
    // ButtonSize and ButtonTranparency take no index and act on the selected entry, so Select has
    // to come first in each round.
    editor->Select(i);
    copies[static_cast<size_t>(i)]->anchoredPosition = edits[i].moveTo;
    editor->ButtonSize(edits[i].size);
    editor->ButtonTranparency(edits[i].alpha);
  }
  editor->SaveData();
  EXPECT_EQ(SaveKeys::IsPositionChanged().Get(), 1);
  EXPECT_FLOAT_EQ(SaveKeys::ControlPositionX(1).Get(), -100.0f);
  EXPECT_FLOAT_EQ(SaveKeys::ControlTransparency(2).Get(), 0.25f);

  // The next run: the store closed and opened again, a fresh engine and
  // scene; the editor wakes with the stored layout.
  PlayerPrefs::SetStore(nullptr);
  // PlayerPrefs holds only the raw pointer from get(), so it is detached above before the store is
  // destroyed.
  store.reset();
  // The base SetUp is called instead of the fixture's own, so no keys are deleted here and the
  // input system has to be added again by hand. The engine made here is taken down by the TearDown
  // that runs after the test body.
  TearDown();
  EngineFixture::SetUp();
  engine->AddSystem<InputSystem>(false);
  store = PreferenceStore::Open(dir.path());
  PlayerPrefs::SetStore(store.get());
  Build();
  for (int i = 0; i < 3; ++i) {
    const Edit& e = edits[i];
    for (RectTransform* r : {liveRects[static_cast<size_t>(i)], copies[static_cast<size_t>(i)]}) {
      EXPECT_FLOAT_EQ(r->anchoredPosition.x, e.moveTo.x) << "control " << i;
      EXPECT_FLOAT_EQ(r->anchoredPosition.y, e.moveTo.y) << "control " << i;
      EXPECT_FLOAT_EQ(r->transform()->localScale().y, e.size) << "control " << i;
    }
    EXPECT_FLOAT_EQ(LiveAlpha(i), e.alpha) << "control " << i;
    EXPECT_FLOAT_EQ(PictureAlpha(i), e.alpha) << "the editor copy shows it too, control " << i;
  }
  // The store is a local and dies at the end of the body, before TearDown runs, so it is detached
  // here.
  PlayerPrefs::SetStore(nullptr);
}

// Saving again without touching the fade slider keeps every stored
// transparency: the copies were given the stored alpha when the editor woke.
TEST_F(LayoutTest, SavingAgainAfterARestartKeepsTheStoredTransparency) {
  SaveKeys::IsPositionChanged().Set(1);
  for (int i = 0; i < 3; ++i) {
    SaveKeys::ControlPositionX(i).Set(kControls[i].position.x);
    SaveKeys::ControlPositionY(i).Set(kControls[i].position.y);
    SaveKeys::ControlScaleX(i).Set(1);
    SaveKeys::ControlScaleY(i).Set(1);
    SaveKeys::ControlScaleZ(i).Set(1);
    // The alphas are 0.3, 0.5 and 0.7: all different, so one slider value written to every entry
    // would show, and none is 1, so a fall back to full alpha would show too.
    SaveKeys::ControlTransparency(i).Set(0.3f + 0.2f * static_cast<float>(i));
  }
  UICustomization* editor = Build();
  editor->CustomizeControll();
  copies[0]->anchoredPosition = {10, 10};
  editor->SaveData();
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(SaveKeys::ControlTransparency(i).Get(), 0.3f + 0.2f * i) << i;
}

TEST_F(LayoutTest, ResetStoresTheFactoryPlacesAtScaleOneAndFullAlpha) {
  UICustomization* editor = Build();
  editor->CustomizeControll();
  editor->Select(1);
  copies[1]->anchoredPosition = {0, 0};
  editor->ButtonSize(2.0f);
  editor->ButtonTranparency(0.2f);
  editor->SaveData();
  SaveKeys::IsPositionChanged().Set(5);  // a marker: reset leaves it alone
  // Entry 1 was saved at (0, 0), size 2 and alpha 0.2, so the reset has real edits to overwrite,
  // both in the store and on the live control. The marker 5 differs from the 1 that a save writes,
  // so a reset that went through the save path would be noticed.
  editor->ResetData();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(SaveKeys::ControlPositionX(i).Get(), kControls[i].position.x) << i;
    EXPECT_FLOAT_EQ(SaveKeys::ControlPositionY(i).Get(), kControls[i].position.y) << i;
    EXPECT_FLOAT_EQ(SaveKeys::ControlScaleX(i).Get(), 1.0f) << i;
    EXPECT_FLOAT_EQ(SaveKeys::ControlScaleZ(i).Get(), 1.0f) << i;
    EXPECT_FLOAT_EQ(SaveKeys::ControlTransparency(i).Get(), 1.0f) << i;
    EXPECT_FLOAT_EQ(LiveAlpha(i), 1.0f) << i;
    EXPECT_EQ(liveRects[static_cast<size_t>(i)]->anchoredPosition, kControls[i].position) << i;
  }
  EXPECT_EQ(SaveKeys::IsPositionChanged().Get(), 5);
}

TEST_F(LayoutTest, TheGameIsPausedWhileEditingAndBothWaysOutRestoreTime) {
  UICustomization* editor = Build();
  // The saving round has to come first: it moves the live control to (500, 500), which the checks
  // after the loop expect to find still there once the second round has left without saving.
  for (bool save : {true, false}) {
    editor->CustomizeControll();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(editorCanvas->activeSelf());
    EXPECT_FALSE(live->activeSelf());
    editor->Select(0);
    copies[0]->anchoredPosition = {500, 500};
    editor->ButtonSize(1.7f);
    if (save)
      editor->SaveData();
    else
      editor->Exit();
    EXPECT_EQ(Time::timeScale(), 1.0f) << (save ? "save" : "exit");
    EXPECT_FALSE(editorCanvas->activeSelf());
    EXPECT_TRUE(live->activeSelf());
  }
  // Leaving without saving puts the copy back on its control; the size edit stays on the copy.
  EXPECT_EQ(copies[0]->anchoredPosition, liveRects[0]->anchoredPosition);
  EXPECT_EQ(liveRects[0]->anchoredPosition, Vec2(500, 500));  // from the first, saved round
  EXPECT_FLOAT_EQ(copies[0]->transform()->localScale().x, 1.7f);
}

TEST_F(LayoutTest, APressSelectsACopyAndADragMovesItByTheFingersTravel) {
  UICustomization* editor = Build();
  editor->CustomizeControll();
  // Entry 0 is selected and sized first, so the press has to change both the index and the size in
  // hand. The last two checks show that setting the slider to the new copy's 1.0 neither wrote 1.0
  // to copy 0 nor carried 1.25 over to copy 1.
  editor->Select(0);
  editor->ButtonSize(1.25f);
  // Control 1 at (-250, 250) from the centre of the 1280x720 canvas.
  const Vec2 at = Vec2(640, 360) + kControls[1].position;
  UISystem& ui = UISystem::Get();
  // The press lands at (390, 610), the centre of copy 1: (640, 360) + (-250, 250).
  ui.ProcessPointer({0, at, PointerInput::Action::Down});
  EXPECT_EQ(editor->index, 1);
  EXPECT_FLOAT_EQ(editor->buttonSize->value(), 1.0f) << "the slider shows the picked copy's size";
  // The first move is 50 pixels long. The copy must end at (-150, 190), the full (100, -60) from
  // the press point, so the travel made before the drag was recognised must not be lost.
  ui.ProcessPointer({0, at + Vec2(40, -30), PointerInput::Action::Move});
  ui.ProcessPointer({0, at + Vec2(100, -60), PointerInput::Action::Move});
  ui.ProcessPointer({0, at + Vec2(100, -60), PointerInput::Action::Up});
  EXPECT_NEAR(copies[1]->anchoredPosition.x, kControls[1].position.x + 100, 1e-3);
  EXPECT_NEAR(copies[1]->anchoredPosition.y, kControls[1].position.y - 60, 1e-3);
  EXPECT_EQ(liveRects[1]->anchoredPosition, kControls[1].position) << "the live control waits for the save";
  EXPECT_FLOAT_EQ(copies[0]->transform()->localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(copies[1]->transform()->localScale().x, 1.0f);
}

TEST_F(LayoutTest, TheDragThresholdFollowsTheScreenDensity) {
  GameObject* go = Make("EventSystem");
  EventSystem* es = go->AddComponent<EventSystem>();
  auto* adjust = go->AddComponent<uiSCrollerAdjustment>();
  // The test does not hand es to the adjuster itself; the two sit on one object, and Reset runs
  // before the first update.
  adjust->Reset();
  struct Case {
    float dpi;
    int pixels;
  };
  // 8 px at 100 dpi; halves go to the even integer.
  for (Case c : {Case{320, 26}, Case{100, 8}, Case{96, 8}, Case{31.25f, 2}, Case{43.75f, 4}, Case{480, 38}}) {
    // 320 dpi gives 25.6 and so 26; 480 gives 38.4 and so 38. The exact halves come from 31.25
    // (2.5, to 2) and 43.75 (3.5, to 4); rounding halves up would give 3 for the first, rounding
    // them down 3 for the second. One component takes all the calls, so the result must come from
    // the dpi alone: 100 gives 8 even right after 26.
    adjust->UpdatePixelDrag(c.dpi);
    EXPECT_EQ(es->pixelDragThreshold, c.pixels) << c.dpi << " dpi";
  }
}

TEST_F(LayoutTest, WithoutAnEventSystemTheThresholdIsLeftAndAWarningLogged) {
  GameObject* other = Make("Other");
  // An event system does exist, but on another object. Its threshold must stay at the default,
  // which shows that the adjuster does not go looking for one to change.
  EventSystem* es = other->AddComponent<EventSystem>();
  Make("Adjuster")->AddComponent<uiSCrollerAdjustment>();  // wakes with no event system assigned
  EXPECT_TRUE(log->Contains(
      "Trying to set pixel drag for adapting to screen dpi, but there is no event system assigned to the script"));
  EXPECT_EQ(es->pixelDragThreshold, EventSystem::kDefaultDragThreshold);
}

}  // namespace
}  // namespace sniper::test
