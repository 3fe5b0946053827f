#pragma once
// A mission scene (tests/data/levels/Mission.json) with four levels, a
// recording stand-in for the in-game screens, and kills reported the way the
// damage code reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/LevelUI.h"
#include "levels/LevelsController.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "player/BulletTimeManager.h"
#include "save/PrefsManager.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// Records what the level controller asks of the screens.
class RecordingScreens : public Behaviour, public LevelUI {
 public:
  std::vector<std::string> calls;  // "GameOver: <message>", "GameComplete", ...

  void showStartLevel(const std::string& message) override { calls.push_back("showStartLevel: " + message); }
  void GameOver(const std::string& message) override { calls.push_back("GameOver: " + message); }
  void GameComplete() override { calls.push_back("GameComplete"); }
  void OfferContinue() override { calls.push_back("OfferContinue"); }
  Routine PlayHeadShot() {
    calls.push_back("PlayHeadShot");
    co_await WaitForSeconds(0.5f);
  }
  int CountOf(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  static void Reflect(TypeBuilder<RecordingScreens>& t);
};

// Level indices of the mission scene.
enum MissionLevel { kTimeTrial = 0, kFreeTime = 1, kSpawning = 2, kHeadShots = 3 };

class LevelsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    BulletTimeManager::isBulletTime = false;
  }
  void TearDown() override {
    BulletTimeManager::isBulletTime = false;
    EngineFixture::TearDown();
  }

  // Stores "CurrentLevel" and loads the mission scene.
  void Load(int currentLevel) {
    PrefsManager::setCurrentLevel(currentLevel);
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneFile(SNIPER_TEST_DATA_DIR "/levels/Mission.json", "Mission", &error))
        << error;
    lc = LevelsController::instence.Get();
    ASSERT_NE(lc, nullptr);
    screens = GameObject::Find("HUD")->GetComponent<RecordingScreens>();
    Frames(1);  // Start: the briefing
  }
  // An object by path from a root, active or not.
  GameObject* Obj(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (root && slash != std::string::npos) {
      Transform* t = root->transform()->Find(path.substr(slash + 1));
      root = t ? t->gameObject() : nullptr;
    }
    SNIPER_ASSERT(root != nullptr, "no such object in the mission scene");
    return root;
  }
  bool Active(const std::string& path) { return Obj(path)->activeInHierarchy(); }

  // The damage code's death bookkeeping for an enemy that counts.
  void KillEnemy() {
    lc->wavesEnemy -= 1;
    lc->checkIsLevelComplete();
  }
  // The action-camera kill through a head part: the death is reported first,
  // then the head shot.
  void KillEnemyWithHeadShot() {
    KillEnemy();
    lc->levelsHeadshot += 1;
    lc->playerHeadShot();
  }
  void KillFriendly() {
    if (lc->levelsFriendly > 0) {
      lc->levelsFriendly -= 1;
      lc->levelsStar -= 1;
    }
  }
  // What the bullet-time coordinator does when bullet time ends in a
  // time-trial level: the tick it held, then the chain 1 s later.
  void EndBulletTime() {
    BulletTimeManager::isBulletTime = false;
    if (lc->levelsTime > 0 && !LevelsController::isLevelComplete && !LevelsController::isGameOver) {
      lc->StarTest();
      lc->levelsTime -= 1;
    }
    lc->InvokeLevelCountDownTime();
  }

  LevelsController* lc = nullptr;
  RecordingScreens* screens = nullptr;
};

}  // namespace sniper::test
