// Text widgets: the typewriter, the random hint and the frame counter.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levels/FPSCount.h"
#include "levels/HintText.h"
#include "levels/TyperWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/GuiOverlay.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

// Checks widgets that write to a Text label: one reveals its text letter by letter, one picks a
// hint and one reports the frame rate, which it also draws in the GUI overlay. Typewriter() fills
// in the label and the interval while the object is inactive, because the widget takes its story
// from the label once it starts. Time moves only through Advance and Frames, so each test chooses
// moments just before or after a change is due.
class TextWidgetTest : public test::EngineFixture {
 protected:
  // A label holding `text`, with a typewriter added as the scene creates it.
  TyperWriter* Typewriter(const std::string& text, float perCharacter) {
    GameObject* go = Make("Story");
    go->SetActive(false);
    label = go->AddComponent<Text>();
    label->text = text;
    auto* t = go->AddComponent<TyperWriter>();
    t->textTimer = perCharacter;
    go->SetActive(true);
    return t;
  }
  Text* label = nullptr;
};

TEST_F(TextWidgetTest, TypewriterAddsOneCharacterPerIntervalOfGameTime) {
  TyperWriter* t = Typewriter("Go!", 0.5f);
  EXPECT_EQ(t->story, "Go!");
  EXPECT_EQ(label->text, "G");  // the first character at once
  Advance(0.45);
  EXPECT_EQ(label->text, "G");
  Advance(0.1);
  EXPECT_EQ(label->text, "Go");
  // At time scale 0 these 120 frames last two real seconds, enough for four intervals, yet no game
  // time passes and no letter is added.
  Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_EQ(label->text, "Go");
  Time::SetTimeScale(1.0f);
  // Game time is now 1.05 s, past the third letter at 1.0 s. The final wait runs until 1.5 s,
  // which the next step passes at 1.55 s.
  Advance(0.5);
  EXPECT_EQ(label->text, "Go!");
  EXPECT_TRUE(t->IsCoroutineRunning("PlayText"));  // the wait after the last character
  Advance(0.5);
  EXPECT_FALSE(t->IsCoroutineRunning("PlayText"));
  EXPECT_EQ(label->text, "Go!");
}

TEST_F(TextWidgetTest, TypewriterWithAnEmptyTextEndsAtOnceAndLeavesTheLabelEmpty) {
  TyperWriter* t = Typewriter("", 0.5f);
  EXPECT_FALSE(t->IsCoroutineRunning("PlayText"));
  Advance(1.0);
  EXPECT_EQ(label->text, "");
}

TEST_F(TextWidgetTest, TypewriterNeverShowsHalfALetter) {
  // In UTF-8 "é" takes two bytes, so a step of one byte would show a broken character in between.
  Typewriter("Ré", 0.1f);
  Advance(0.05);
  EXPECT_EQ(label->text, "R");
  Advance(0.1);
  EXPECT_EQ(label->text, "Ré");
}

TEST_F(TextWidgetTest, HintShowsOneOfItsHintsAtRandom) {
  const std::vector<std::string> hints = {"Aim for the head", "Hold your breath", "Mind the hostages"};
  std::set<std::string> seen;
  // With even odds, 40 draws miss one of three hints about three times in ten million runs.
  for (int i = 0; i < 40; ++i) {
    GameObject* go = Make("Hint");
    auto* text = go->AddComponent<Text>();
    auto* hint = go->AddComponent<HintText>();
    hint->allHints = hints;
    hint->_currentHint = text;
    Frames(1);
    seen.insert(text->text);
    Object::DestroyImmediate(go);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"HINT : Aim for the head", "HINT : Hold your breath",
                                         "HINT : Mind the hostages"}));

  // With no hints to pick from, the label keeps its text and the log names the object.
  GameObject* go = Make("NoHints");
  auto* text = go->AddComponent<Text>();
  text->text = "keep";
  go->AddComponent<HintText>()->_currentHint = text;
  Frames(1);
  EXPECT_EQ(text->text, "keep");
  EXPECT_TRUE(log->ContainsSubstring("NoHints"));
}

TEST_F(TextWidgetTest, FrameCounterShowsFramesPerRealSecondOnItsLabelAndInTheOverlay) {
  Camera::SetScreenSize(1280, 720);
  GameObject* go = Make("FPS");
  auto* text = go->AddComponent<Text>();
  auto* counter = go->AddComponent<FPSCount>();
  counter->FPSText = text;
  Advance(1.05);  // 60 frames of 1/60 s in the first second
  // The label's text carries a trailing space that the fps string lacks.
  EXPECT_EQ(counter->fps, "FPS: 60");
  EXPECT_EQ(text->text, "FPS: 60 ");

  // A slower machine: frames of 1/30 s.
  frameStep = 1.0 / 30.0;
  // The mixed window would read about 31: 3 frames in its first 0.05 s, then some 28 at 1/30 s.
  // Only the window after it gives 30.
  Advance(2.5);  // the window that began at 1/60 s frames, then one all at 1/30 s
  EXPECT_EQ(counter->fps, "FPS: 30");

  const auto& labels = GuiOverlay::Get().Build();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "FPS: 30");
  // The x of 1080 is 200 less than the screen width of 1280 set at the top.
  EXPECT_EQ(labels[0].rect, Rect(1080, 30, 150, 50));
  go->SetActive(false);
  Frames(1);
  EXPECT_TRUE(GuiOverlay::Get().labels().empty());
}

}  // namespace
}  // namespace sniper
