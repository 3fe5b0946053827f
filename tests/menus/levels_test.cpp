// The level lists of the real main menu: button states from the stored
// keys, stars per list, the strip's page culling and auto-scroll.
#include <cmath>

#include "levels/LevelScrollView.h"
#include "levels/LevelSelection.h"
#include "levels/LevelSelectionParent.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"
#include "tests/menus/MenuFixture.h"

namespace sniper::test {
namespace {

enum class State { Locked, Open, Completed };

class LevelLists : public MenuTest {
 protected:
  // The child objects decide the state: a Chain Lock means locked, a Chain alone means open,
  // neither means completed. The sprite and the interactable flag are then checked against that
  // state, so a button whose parts disagree fails here and not in the calling test.
  State StateOf(const char* list, int n) {
    GameObject* b = Object(LevelButton(list, n));
    EXPECT_NE(b, nullptr) << LevelButton(list, n);
    // A missing button has already been reported by the EXPECT above; returning here keeps the
    // lines below from using a null pointer.
    if (!b) return State::Locked;
    const bool lock = Object(LevelButton(list, n) + "/Chain Lock") != nullptr;
    const bool chain = Object(LevelButton(list, n) + "/Chain") != nullptr;
    const std::string sprite = b->GetComponent<Image>()->sprite ? b->GetComponent<Image>()->sprite->path : "";
    const bool interactable = b->GetComponent<Button>()->interactable;
    if (lock) {
      EXPECT_FALSE(interactable);
      EXPECT_EQ(sprite, "textures/menu_level_locked.png");
      return State::Locked;
    }
    EXPECT_TRUE(interactable);
    if (chain) {
      EXPECT_EQ(sprite, "textures/menu_level_open.png");
      return State::Open;
    }
    EXPECT_EQ(sprite, "textures/menu_level_done.png");
    return State::Completed;
  }
  int StarsOf(const char* list, int n) {
    int stars = 0;
    // Active gives a bool, which adds 0 or 1; an inactive star object therefore does not count.
    for (int s = 1; s <= 3; ++s) stars += Active(LevelButton(list, n) + "/Stars/Star " + std::to_string(s));
    return stars;
  }
};

TEST_F(LevelLists, AnEmptySaveShowsTheFirstLevelOpenInEitherList) {
  // The third value is the mode digit that goes into the save keys: 0 for the sniper list, 1 for
  // the assault list. The panel names passed to CurrentPanel differ from the object names of the
  // lists.
  for (const auto& [panel, list, m] : {std::tuple{"Level_Sniper", "Sniper Levels", 0},
                                       std::tuple{"Level_Assult", "Assault Levels", 1}}) {
    // The second round has to start from an empty save as well, and the first round has stored
    // keys of its own.
    PlayerPrefs::DeleteAll();
    Load("Main");
    BackClick::Instance()->CurrentPanel(panel);
    EXPECT_EQ(SaveKeys::CurrentLevelStatus(0, m).Get(), "Unlocked") << list;
    EXPECT_EQ(StateOf(list, 0), State::Open) << list;
    // Levels 1 to 4 are the rest of the first page.
    for (int n = 1; n < 5; ++n) EXPECT_EQ(StateOf(list, n), State::Locked) << list << " " << n;
    EXPECT_EQ(SaveKeys::CurrentLevel().Get(), 0);
    EXPECT_EQ(Object(LevelButton(list, 0) + "/Number")->GetComponent<Text>()->text, "01");
  }
}

TEST_F(LevelLists, StatesAndStarsComeFromTheStoredKeysOfTheStoredModeDigit) {
  // Sniper (digit 0): levels 0 and 1 won, 2 open. Assault (digit 1): level 0 won only.
  for (int n : {0, 1}) {
    SaveKeys::CurrentLevelStatus(n, 0).Set("Unlocked");
    SaveKeys::LevelCompleteStatus(n, 0).Set("Completed");
  }
  // Unlocked without a Completed entry is what makes a level the open one, here level 2 for sniper
  // and level 1 for assault.
  SaveKeys::CurrentLevelStatus(2, 0).Set("Unlocked");
  SaveKeys::GameStar(0, 0).Set(3);
  SaveKeys::GameStar(1, 0).Set(2);
  SaveKeys::CurrentLevelStatus(0, 1).Set("Unlocked");
  SaveKeys::LevelCompleteStatus(0, 1).Set("Completed");
  SaveKeys::CurrentLevelStatus(1, 1).Set("Unlocked");
  SaveKeys::GameStar(0, 1).Set(1);
  Load("Main");

  BackClick::Instance()->CurrentPanel("Level_Sniper");
  EXPECT_EQ(StateOf("Sniper Levels", 0), State::Completed);
  EXPECT_EQ(StateOf("Sniper Levels", 1), State::Completed);
  EXPECT_EQ(StateOf("Sniper Levels", 2), State::Open);
  EXPECT_EQ(StateOf("Sniper Levels", 3), State::Locked);
  EXPECT_EQ(StarsOf("Sniper Levels", 0), 3);
  EXPECT_EQ(StarsOf("Sniper Levels", 1), 2);
  EXPECT_EQ(StarsOf("Sniper Levels", 2), 0);
  // Showing a list also stores its open level as the current level, so this value changes to 1
  // when the assault list is shown below.
  EXPECT_EQ(SaveKeys::CurrentLevel().Get(), 2);

  BackClick::Instance()->CurrentPanel("Level_Assult");
  EXPECT_EQ(StateOf("Assault Levels", 0), State::Completed);
  EXPECT_EQ(StateOf("Assault Levels", 1), State::Open);
  EXPECT_EQ(StateOf("Assault Levels", 2), State::Locked);
  EXPECT_EQ(StarsOf("Assault Levels", 0), 1);  // "GameStar" + n + "1"
  EXPECT_EQ(SaveKeys::CurrentLevel().Get(), 1);

  // The play button chooses the open level of the list and opens the weapon
  // view; its continue button starts the level.
  CallMethod(Object(std::string(kLists) + "Assault Levels")->GetComponent("LevelSelectionParent"),
             "OnNextLevelButton");
  // The stored mode text is spelled this way, and code that compares it has to use the same
  // spelling.
  EXPECT_EQ(SaveKeys::modeType().Get(), "AssultMode");
  EXPECT_EQ(SaveKeys::levelToLoad().Get(), "Sniper Snow");
  EXPECT_TRUE(Active("Menu/Panels/Shop"));
  CallMethod(Object("Menu")->GetComponent("MainUIController"), "LoadScene");
  EXPECT_TRUE(Constants::IsSceneChanging);
  EXPECT_TRUE(Active("Menu/Loading"));
}

TEST_F(LevelLists, NumbersAndScenesByEnvironment) {
  struct Case {
    int level;
    const char* number;
    const char* scene;
  } cases[] = {{0, "01", "Sniper Snow"},    {8, "09", "Sniper Forest"},  {9, "10", "Sniper Forest"},
               {17, "18", "Sniper Forest"}, {18, "19", "Sniper Desert"}, {29, "30", "Sniper Desert"}};
  Load("Main");
  BackClick::Instance()->CurrentPanel("Level_Sniper");
  for (const Case& c : cases) {
    // Levels count from 0 and the shown numbers from 1, with two digits: level 8 shows as 09. The
    // cases 17 and 18 lie on both sides of the change from forest to desert.
    EXPECT_EQ(LevelSelection::ButtonNumber(c.level), c.number);
    LevelSelection* b = nullptr;
    // The argument true includes inactive objects, so buttons on pages that the strip has switched
    // off are found too.
    for (LevelSelection* l : GameObject::FindObjectsOfType<LevelSelection>(true))
      if (l->modeType == ModeType::Sniper && l->levelNo == c.level) b = l;
    ASSERT_NE(b, nullptr) << c.level;
    EXPECT_EQ(b->LevelText.Get()->text, c.number);
    // Pressing a level stores its scene, its mode text and its number, the three keys checked
    // next.
    b->OnNextButton();
    EXPECT_EQ(SaveKeys::levelToLoad().Get(), c.scene) << c.level;
    EXPECT_EQ(SaveKeys::modeType().Get(), "SniperMode");
    EXPECT_EQ(SaveKeys::CurrentLevel().Get(), c.level);
  }
}

TEST_F(LevelLists, PageCullingBands) {
  struct Case {
    float x;
    bool inBand;
    bool pages[6];
  } cases[] = {
      {8500, false, {}},
      {8499, true, {1, 1, 0, 0, 0, 0}},
      {7000.5f, true, {1, 1, 0, 0, 0, 0}},
      {7000, true, {1, 1, 1, 0, 0, 0}},
      {5700, true, {0, 1, 1, 1, 0, 0}},
      {4600, true, {0, 0, 1, 1, 1, 0}},
      {3400, true, {0, 0, 0, 1, 1, 1}},
      {2200, true, {0, 0, 0, 0, 1, 1}},
      {1000, true, {0, 0, 0, 0, 0, 1}},
      {-500, true, {0, 0, 0, 0, 0, 1}},
  };
  // The cases sit on the edges of the bands. 8500 is outside while 8499 is inside, and 7000
  // already belongs to the lower band: 7000.5 shows pages 0 and 1, 7000 adds page 2. At the other
  // end -500 still shows the last page.
  for (const Case& c : cases) {
    bool pages[6] = {};
    EXPECT_EQ(LevelScrollView::PagesFor(c.x, pages), c.inBand) << c.x;
    // Outside the bands only the return value is checked, not what the array holds.
    if (!c.inBand) continue;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pages[i], c.pages[i]) << c.x << " page " << i;
  }
}

TEST_F(LevelLists, TheStripKeepsThePagesNearItsEndsActive) {
  Load("Main");
  BackClick::Instance()->CurrentPanel("Level_Sniper");
  Frames(2);
  const std::string content = std::string(kLists) + "Sniper Levels/Strip/Viewport/Content";
  // Gives one digit per page from page 0 on, so a failure prints the whole pattern at once.
  auto pages = [&] {
    std::string s;
    for (int p = 0; p < 6; ++p) s += Active(content + "/Page " + std::to_string(p)) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(pages(), "110000");  // the start of the strip
  RectTransform* strip = Object(content)->GetComponent<RectTransform>();
  // The position is set directly, and the two frames after it give the strip time to switch its
  // pages. The x that PagesFor takes is not this anchored x: -2501 below shows pages 1 to 3, the
  // set that PagesFor gives for 5700.
  strip->anchoredPosition.x = -6261;  // the last page in view
  Frames(2);
  EXPECT_EQ(pages(), "000011");
  strip->anchoredPosition.x = -2501;
  Frames(2);
  EXPECT_EQ(pages(), "011100");
}

TEST_F(LevelLists, TheStripScrollsToThePageOfTheOpenLevel) {
  // Levels 0 to 10 become completed and level 11 is only unlocked, which makes 11 the open level.
  for (int n = 0; n < 12; ++n) {
    SaveKeys::CurrentLevelStatus(n, 0).Set("Unlocked");
    if (n < 11) SaveKeys::LevelCompleteStatus(n, 0).Set("Completed");
  }
  // NaN means that there is nothing to scroll to. Level 3 is on the first page, and 30 is past the
  // end, since six pages of five levels end at 29.
  EXPECT_TRUE(std::isnan(LevelSelection::ScrollTarget(3)));
  EXPECT_TRUE(std::isnan(LevelSelection::ScrollTarget(30)));
  EXPECT_EQ(LevelSelection::ScrollTarget(12), -2501);
  EXPECT_EQ(LevelSelection::ScrollTarget(29), -6261);
  Load("Main");
  BackClick::Instance()->CurrentPanel("Level_Sniper");
  Advance(1.2);  // 0.1 s delay + 0.8 s move
  const std::string content = std::string(kLists) + "Sniper Levels/Strip/Viewport/Content";
  // Open level 11 is on page 2 (11 / 5), the same page as level 12, so the strip ends at the
  // target checked above for 12.
  EXPECT_NEAR(Object(content)->transform()->localPosition().x, -2501, 1.0);
}

}  // namespace
}  // namespace sniper::test
