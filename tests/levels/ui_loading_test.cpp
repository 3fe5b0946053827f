// The loading overlay, the menu-reload step and the game mode of a gameplay scene.
#include <gtest/gtest.h>

#include "levels/LoadLevel.h"
#include "levels/Loading.h"
#include "levels/ModeManager.h"
#include "platform/core/Reflection.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Image.h"
#include "tests/levels/ui_fixture.h"

namespace sniper::test {

// The quality buttons of a settings panel, as the game mode sees them.
class QualityPanel : public Behaviour {
 public:
  int chosen = -1;
  void ChangeQualitySetting(int quality) { chosen = quality; }
  static void Reflect(TypeBuilder<QualityPanel>& t) {
    t.Method("ChangeQualitySetting", &QualityPanel::ChangeQualitySetting);
  }
};
SNIPER_COMPONENT(QualityPanel)

namespace {

TEST(LoadingFormat, PercentageHasAtMostFourCharacters) {
  struct Case {
    float progress;
    const char* shown;
  };
  for (const Case& c : {Case{0.0f, "0 %"}, Case{0.5f, "50 %"}, Case{0.375f, "37.5 %"}, Case{0.9f, "90 %"},
                        Case{1.0f, "100 %"}, Case{0.1234f, "12.3 %"}, Case{0.04f, "4 %"}, Case{0.0125f, "1.25 %"}})
    EXPECT_EQ(Loading::FormatProgress(c.progress), c.shown) << c.progress;
}

TEST_F(UiTest, OverlayShowsTheLoadsProgressUntilTheSceneChanges) {
  Load(kTimeTrialLevel);
  auto* overlay = Obj("Canvas/Loading")->GetComponent<Loading>();
  auto* bar = Obj("Canvas/Loading/Bar")->GetComponent<Image>();
  bar->fillAmount = 0.7f;
  overlay->LoadLevel("Main", 0.5f);
  EXPECT_TRUE(Shown("Canvas/Loading"));
  EXPECT_EQ(bar->fillAmount, 0.0f);
  EXPECT_EQ(TextOf("Canvas/Loading/Counter"), "0 %");

  Advance(0.45);
  EXPECT_EQ(overlay->a, nullptr);  // still waiting out the delay
  // Each frame shows the progress the load had when the frame began.
  int shown = 0;
  while (ActiveScene() == kGameplayScene && shown < 100) {
    const float before = overlay->a ? overlay->a->progress : -1.0f;
    Frames(1);
    if (ActiveScene() != kGameplayScene || before < 0) continue;
    EXPECT_EQ(TextOf("Canvas/Loading/Counter"), Loading::FormatProgress(before));
    EXPECT_EQ(bar->fillAmount, before);
    ++shown;
  }
  EXPECT_EQ(ActiveScene(), "Main");
  EXPECT_GT(shown, 0);
}

TEST_F(UiTest, OverlayOfAFailedLoadRemovesItselfAndTheGameGoesOn) {
  Load(kTimeTrialLevel);
  Obj("Canvas/Loading")->GetComponent<Loading>()->LoadLevel("No Such Scene", 0.0f);
  Frames(3);
  EXPECT_TRUE(log->ContainsSubstring("No Such Scene"));
  EXPECT_EQ(ActiveScene(), kGameplayScene);
  bool overlayLeft = false;
  for (GameObject* go : GameObject::AllObjects()) overlayLeft |= go->name() == "Loading";
  EXPECT_FALSE(overlayLeft);
  Frames(1);  // the screens still run
}

TEST_F(UiTest, OverlayRestoresTheTimeScaleThreeSecondsAfterItAppears) {
  Load(kTimeTrialLevel);
  Time::SetTimeScale(0.5f);  // a slow-down that was not undone
  Obj("Canvas/Loading")->GetComponent<Loading>()->LoadLevel("Main", 10.0f);
  Advance(2.9);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  Advance(0.2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(UiTest, MenuReloadReturnsToMainFiveSecondsAfterStartOutsideTheSplash) {
  struct Case {
    const char* scene;
    int downloaded;
    const char* line;  // logged when the menu is loaded
    bool notice;       // the not-downloaded notice is shown
  };
  for (const Case& c : {Case{"MenuReload", 0, "AssetDownloaded_0", true},
                        Case{"MenuReload", 1, "AssetDownloaded_1 or_2", false},
                        Case{"MenuReload", 2, "AssetDownloaded_1 or_2", false}}) {
    SCOPED_TRACE(testing::Message() << c.scene << " downloaded " << c.downloaded);
    SaveKeys::AssetDownloaded().Set(c.downloaded);
    Time::SetTimeScale(0.0f);
    ASSERT_TRUE(engine->scenes().LoadSceneNow(c.scene));
    log->Clear();
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Advance(4.9);
    EXPECT_EQ(ActiveScene(), c.scene);
    Advance(0.2);
    EXPECT_EQ(ActiveScene(), "Main");
    EXPECT_TRUE(log->Contains(c.line));

    // The notice itself, seen before the menu replaces the scene.
    ASSERT_TRUE(engine->scenes().LoadSceneNow(c.scene));
    ASSERT_NE(LoadLevel::Instance(), nullptr);
    LoadLevel::Instance()->nextLevel();
    EXPECT_EQ(Shown("Reload/AssetNotice"), c.notice);
    Frames(1);  // the menu it asked for
  }
}

TEST_F(UiTest, MenuReloadDoesNothingInTheSplashScene) {
  ASSERT_TRUE(engine->scenes().LoadSceneNow("_Splash"));
  Advance(6.0);
  EXPECT_EQ(ActiveScene(), "_Splash");
}

TEST_F(UiTest, GameModeActivatesTheStoredModesRigAndLevels) {
  struct Case {
    const char* modeType;
    bool sniper, assault;
  };
  for (const Case& c : {Case{"SniperMode", true, false}, Case{"AssultMode", false, true}, Case{"", false, false}}) {
    SaveKeys::modeType().Set(c.modeType);
    ASSERT_TRUE(engine->scenes().LoadSceneNow(kGameplayScene));
    EXPECT_EQ(Shown("SniperRig"), c.sniper) << c.modeType;
    EXPECT_EQ(Shown("SniperLevelSet"), c.sniper) << c.modeType;
    EXPECT_EQ(Shown("AssultRig"), c.assault) << c.modeType;
    EXPECT_EQ(Shown("AssultLevelSet"), c.assault) << c.modeType;
  }
}

TEST_F(UiTest, GameModeResetsTheDoubleCashFlagAndKeepsTheQualityLevel) {
  SaveKeys::two2xWatched().Set(1);
  SaveKeys::QualityLevel().Set(4);
  Load(kTimeTrialLevel);
  EXPECT_EQ(SaveKeys::two2xWatched().Get(), 0);
  EXPECT_FALSE(ModeManager::Instance()->two2xWatched);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);  // no settings panel here: applied directly

  // Leaving the scene stores the level in effect then.
  QualitySettings::SetQualityLevel(1, false);
  ui->OnCLickHome();
  Advance(1.0);
  ASSERT_EQ(ActiveScene(), "MenuScene");
  EXPECT_EQ(SaveKeys::QualityLevel().Get(), 1);

  // A settings panel on the in-game interface gets the stored level.
  ASSERT_TRUE(engine->scenes().LoadSceneNow(kGameplayScene));
  auto* panel = UIController::instence->gameObject()->AddComponent<QualityPanel>();
  Frames(1);
  EXPECT_EQ(panel->chosen, 1);
}

}  // namespace
}  // namespace sniper::test
