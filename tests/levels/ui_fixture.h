#pragma once
// A gameplay scene with the in-game screens (tests/data/levels/ui_Gameplay.json)
// under the name "Sniper Snow", and the scenes its buttons lead to: "Main",
// "MenuScene" (the configured menu scene) and "Level 2 Scene" (a level of the
// downloaded content), all tiny stand-ins.
//
// Level indices: 1 is a free-time level, every other index up to 12 the same
// time-trial level (120 s, third star at 90, second at 60, 100 cash a star,
// one wave of 3 enemies and 2 friendlies).
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "levels/LevelsController.h"
#include "levels/UIController.h"
#include "menus/BackClick.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "player/BulletTimeManager.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

inline constexpr int kTimeTrialLevel = 0;
inline constexpr int kFreeTimeLevel = 1;
inline constexpr const char* kGameplayScene = "Sniper Snow";
inline constexpr const char* kInterstitialLine = AdsManager::kNoInterstitial;

class UiTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    Analytics::ClearRecent();
    BackClick::isNextSniper = BackClick::isNextAssult = false;
    BulletTimeManager::isBulletTime = false;
    SceneManager& scenes = engine->scenes();
    scenes.RegisterExternalScene(kGameplayScene, SNIPER_TEST_DATA_DIR "/levels/ui_Gameplay.json");
    for (const char* name : {"Main", "MenuScene", "Level 2 Scene"})
      scenes.RegisterExternalScene(name, SNIPER_TEST_DATA_DIR "/levels/ui_Menu.json");
    for (const char* name : {"MenuReload", "_Splash"})
      scenes.RegisterExternalScene(name, SNIPER_TEST_DATA_DIR "/levels/ui_MenuReload.json");
  }

  // Stores the level and the mode digit, then loads the gameplay scene and
  // runs its first frame (the briefing).
  void Load(int level, int modeDigit = 0) {
    PrefsManager::setCurrentLevel(level);
    SaveKeys::ModeType().Set(modeDigit);
    SaveKeys::modeType().Set(modeDigit == 0 ? "SniperMode" : "AssultMode");
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(kGameplayScene, &error)) << error;
    ui = UIController::instence.Get();
    lc = LevelsController::instence.Get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(lc, nullptr);
    Frames(1);
  }

  // The splash scene's ad manager, which survives scene loads.
  AdsManager* AddAdManager() { return Make("Ads")->AddComponent<AdsManager>(); }

  // An object by its path from a root, active or not.
  GameObject* Obj(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    GameObject* go = nullptr;
    for (GameObject* candidate : GameObject::AllObjects()) {
      if (!candidate->isPendingDestroy() && !candidate->transform()->parent() && candidate->name() == rootName) {
        go = candidate;
        break;
      }
    }
    if (go && slash != std::string::npos) {
      Transform* t = go->transform()->Find(path.substr(slash + 1));
      go = t ? t->gameObject() : nullptr;
    }
    SNIPER_ASSERT(go != nullptr, "no such object in the test scene");
    return go;
  }
  bool Shown(const std::string& path) { return Obj(path)->activeInHierarchy(); }
  std::string TextOf(const std::string& path) { return Obj(path)->GetComponent<Text>()->text; }
  std::string ActiveScene() { return engine->scenes().GetActiveScene().name; }
  std::string LastEvent() { return Analytics::Recent().empty() ? "" : Analytics::Recent().back().name; }
  // Frames of real time, so the test also moves on while the game is paused.
  void RealFrames(double seconds) { Frames(static_cast<int>(seconds / frameStep + 0.5)); }

  // What the damage code does for a kill that counts.
  void KillEnemy(bool headShot = false) {
    lc->wavesEnemy -= 1;
    lc->checkIsLevelComplete();
    if (headShot) lc->levelsHeadshot += 1;
  }
  void KillFriendly() {
    lc->levelsFriendly -= 1;
    lc->levelsStar -= 1;
  }
  // Kills the rest of the wave and waits for the complete screen's stars.
  void WinLevel() {
    while (lc->wavesEnemy > 0) KillEnemy();
    Advance(2.2);  // the controller's 1.5 s, then the screen's 0.5 s
  }

  UIController* ui = nullptr;
  LevelsController* lc = nullptr;
};

}  // namespace sniper::test
