// Every level of both modes on a new save, started the way `sniper --mode M
// --level N` starts it: nothing stored but the mode and the level. The player
// holds a loaded gun, the briefing is up, nothing hurts him and nothing fires
// while he reads it, and START closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "combat/WeaponBehavior.h"
#include "levels/LevelIndex.h"
#include "levels/UIController.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerWeapons.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

struct Mode {
  const char* name;       // as the command line takes it
  const char* modeType;   // the stored mode string
  int digit;              // the stored mode digit
  const char* levelSet;   // the level set the mode activates
};
constexpr Mode kModes[] = {{"sniper", "SniperMode", 0, "SniperLevels"}, {"assault", "AssultMode", 1, "AssultLevels"}};

// In the first level of assault mode the guards shot a player who had not
// pressed START yet down within half a minute.
constexpr double kBriefingSeconds = 40;

class FreshSaveTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InstallServices(*engine);
  }
  void TearDown() override {
    engine->scenes().UnloadScene(engine->scenes().GetActiveScene().handle);
    EngineFixture::TearDown();
    PlayerPrefs::SetStore(nullptr);
  }

  GameObject* Object(const std::string& path) const {
    const size_t slash = path.find('/');
    for (GameObject* r : engine->roots()) {
      if (r->name() != path.substr(0, slash)) continue;
      Transform* t = slash == std::string::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
      if (t) return t->gameObject();
    }
    return nullptr;
  }
};

TEST_F(FreshSaveTest, EveryLevelStartsArmedAndHarmlessUntilStart) {
  LevelIndex index;
  std::string error;
  ASSERT_TRUE(LevelIndex::Read(engine->assetsDir(), index, error)) << error;
  ASSERT_GT(index.levelsPerList, 0);
  for (const Mode& mode : kModes) {
    for (int level = 0; level < index.levelsPerList; ++level) {
      const LevelIndex::Scene* scene = index.SceneOf(level);
      ASSERT_NE(scene, nullptr) << level;
      SCOPED_TRACE(std::string(mode.name) + " level " + std::to_string(level) + " in " + scene->scene);
      auto store = std::make_unique<PreferenceStore>();
      PlayerPrefs::SetStore(store.get());
      PlayerPrefs::SetInt("ModeType", mode.digit);
      PlayerPrefs::SetString("modeType", mode.modeType);
      PlayerPrefs::SetInt("CurrentLevel", level);
      ASSERT_TRUE(engine->scenes().LoadSceneNow(scene->scene, &error)) << error;
      Frames(2);

      UIController* ui = UIController::instence.Get();
      ASSERT_NE(ui, nullptr);
      ASSERT_TRUE(ui->levelsStartDialog.Get() && ui->levelsStartDialog->activeInHierarchy()) << "no briefing";
      PlayerWeapons* inventory = PlayerWeapons::instance.Get();
      ASSERT_NE(inventory, nullptr);
      WeaponBehavior* gun = inventory->CurrentWeaponBehaviorComponent.Get();
      ASSERT_NE(gun, nullptr) << "nothing in hand";
      EXPECT_FALSE(gun->unarmed) << "empty hands";
      EXPECT_GT(gun->bulletsLeft, 0) << gun->gameObject()->name() << " is not loaded";
      FPSPlayer* player = ui->player.Get();
      ASSERT_NE(player, nullptr);

      // Fire held under the briefing shoots nothing; no guard does harm.
      const int loaded = gun->bulletsLeft;
      Advance(3);
      InputSystem::Get().SimulateButton("Fire", true);
      Advance(1);
      InputSystem::Get().SimulateButton("Fire", false);
      Advance(kBriefingSeconds);
      EXPECT_EQ(gun->bulletsLeft, loaded) << "a shot under the briefing";
      EXPECT_EQ(player->hitPoints, player->maximumHitPoints) << "hurt before START";

      GameObject* start = Object(std::string(mode.levelSet) + "/Game UI/Briefing/Panel/Start");
      ASSERT_NE(start, nullptr);
      EXPECT_TRUE(UISystem::Get().Click(start));
      Frames(1);
      EXPECT_FALSE(ui->levelsStartDialog->activeInHierarchy()) << "START left the briefing up";
      EXPECT_FALSE(player->invulnerable);

      engine->scenes().UnloadScene(engine->scenes().GetActiveScene().handle);
      PlayerPrefs::SetStore(nullptr);
    }
  }
}

}  // namespace
}  // namespace sniper::test
