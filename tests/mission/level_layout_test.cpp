// Every level of Sniper Snow, loaded the way the game loads it: the stored
// mode and level pick the rig and the level, the player lands on the start
// and every enemy the level asks for can be seen and reached from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "combat/CharacterDamage.h"
#include "combat/WeaponBehavior.h"
#include "levels/Level.h"
#include "levels/LevelsController.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/AI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "player/PlayerWeapons.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

constexpr int kLevelsPerList = 6;

struct Mode {
  const char* modeType;  // the stored mode name
  const char* rig;       // the rig it activates
  const char* otherRig;
  const char* levelSet;
  bool sniper;
};
constexpr Mode kSniper{"SniperMode", "SniperPlayer", "AssaultPlayer", "SniperLevels", true};
constexpr Mode kAssault{"AssultMode", "AssaultPlayer", "SniperPlayer", "AssultLevels", false};

class SniperSnowTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    store = std::make_unique<PreferenceStore>();
    PlayerPrefs::SetStore(store.get());
    InstallServices(*engine);
  }
  void TearDown() override {
    engine->scenes().UnloadScene(engine->scenes().GetActiveScene().handle);
    EngineFixture::TearDown();
    PlayerPrefs::SetStore(nullptr);
    store.reset();
  }

  void Load(const Mode& mode, int level) {
    PlayerPrefs::SetInt("ModeType", mode.sniper ? 0 : 1);
    PlayerPrefs::SetString("modeType", mode.modeType);
    PlayerPrefs::SetInt("CurrentLevel", level);
    PlayerPrefs::SetInt("SelectedWeaponIndex", 0);
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Sniper Snow", &error)) << error;
  }

  // By path from the scene's roots, inactive objects too.
  GameObject* Object(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (GameObject* r : engine->roots()) {
      if (r->name() != root) continue;
      Transform* t = slash == std::string::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
      if (t) return t->gameObject();
    }
    return nullptr;
  }

  std::unique_ptr<PreferenceStore> store;
};

// The first thing a ray from `from` to `to` strikes, skipping the player's
// own capsule; null when nothing is struck.
Collider* FirstStruck(const Vec3& from, const Vec3& to, const Transform* player) {
  const Vec3 d = to - from;
  std::vector<RaycastHit> hits = Physics::RaycastAll(from, d / glm::length(d), glm::length(d) + 1.0f);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const RaycastHit& h : hits) {
    Collider* c = h.collider;
    if (c && !c->transform()->IsChildOf(player)) return c;
  }
  return nullptr;
}

// Degrees the point lies to the right of the start's facing.
float YawFrom(const Transform* start, const Vec3& point) {
  const Vec3 local = start->InverseTransformDirection(point - start->position());
  return std::atan2(local.x, local.z) * 57.29578f;
}

class EveryLevel : public SniperSnowTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(EveryLevel, StartsOnItsPerchWithEveryEnemyInSightAndReach) {
  const Mode& mode = std::get<0>(GetParam()) ? kSniper : kAssault;
  const int index = std::get<1>(GetParam());
  Load(mode, index);
  Frames(2);

  GameObject* rig = Object(mode.rig);
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->activeInHierarchy());
  ASSERT_NE(Object(mode.otherRig), nullptr);
  EXPECT_FALSE(Object(mode.otherRig)->activeInHierarchy());
  auto* lc = Object(mode.levelSet)->GetComponent<LevelsController>();
  ASSERT_NE(lc, nullptr);
  Level* level = lc->currentLevel;
  ASSERT_NE(level, nullptr) << "no level " << index << " in " << mode.levelSet;
  EXPECT_EQ(level->name(), "Level " + std::to_string(index + 1));
  EXPECT_TRUE(level->Validate().empty());

  // The player stands where the level starts, on a floor: a second later he
  // has neither fallen off the perch nor through it.
  Transform* start = level->playerStartPosition;
  ASSERT_NE(start, nullptr);
  Frames(60);
  const Vec3 feet = rig->transform()->position();
  EXPECT_LT(glm::length(Vec3(feet.x - start->position().x, 0, feet.z - start->position().z)), 0.5f);
  EXPECT_NEAR(feet.y, start->position().y, 0.6f) << "the player does not stand on the start of " << level->name();

  // Every wave out at once, as a spawning level has them by its end.
  for (const Level::Wave& w : level->levelsWave) w.waveParent->SetActive(true);
  Frames(1);

  auto* weapons = rig->transform()->Find("CameraPivot/WeaponPivot/Weapons")->gameObject()->GetComponent<PlayerWeapons>();
  ASSERT_NE(weapons, nullptr);
  auto* gun = weapons->weaponOrder[0]->GetComponent<WeaponBehavior>();
  ASSERT_NE(gun, nullptr);
  const Vec3 eye = Camera::main()->transform()->position();

  int enemies = 0, friendlies = 0;
  for (size_t w = 0; w < level->levelsWave.size(); ++w) {
    const Level::Wave& wave = level->levelsWave[w];
    int waveEnemies = 0, waveFriendlies = 0;
    for (CharacterDamage* cd : wave.waveParent->GetComponentsInChildren<CharacterDamage>()) {
      if (cd->isFriendly) {
        ++waveFriendlies;
        continue;
      }
      ++waveEnemies;
      const std::string who = level->name() + " " + cd->name();
      for (const char* part : {"Head", "Chest"}) {
        Transform* t = cd->transform()->Find(part);
        ASSERT_NE(t, nullptr) << who;
        Collider* first = FirstStruck(eye, t->position(), rig->transform());
        ASSERT_NE(first, nullptr) << who << " " << part;
        EXPECT_TRUE(first->transform()->IsChildOf(cd->transform()))
            << who << " " << part << ": the line of fire ends on " << first->gameObject()->Path();
      }
      const float distance = glm::length(cd->transform()->position() - eye);
      EXPECT_LT(distance, gun->range) << who;
      const float yaw = YawFrom(start, cd->transform()->position());
      EXPECT_GE(yaw, level->minimumX) << who;
      EXPECT_LE(yaw, level->maximumX) << who;
      // A sniper works unseen: no guard can notice him from his post.
      if (mode.sniper) {
        EXPECT_GT(distance, cd->GetComponent<AI>()->attackRange) << who;
      }
    }
    EXPECT_EQ(waveEnemies, wave.levelsEnemy) << level->name() << " wave " << w;
    EXPECT_EQ(waveFriendlies, wave.levelsFriendly) << level->name() << " wave " << w;
    enemies += waveEnemies;
    friendlies += waveFriendlies;
  }
  EXPECT_GE(enemies, level->headShotCount);
  EXPECT_EQ(lc->levelsFriendly, friendlies);
}

INSTANTIATE_TEST_SUITE_P(SniperSnow, EveryLevel,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, kLevelsPerList)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& p) {
                           return std::string(std::get<0>(p.param) ? "Sniper" : "Assault") + "Level" +
                                  std::to_string(std::get<1>(p.param) + 1);
                         });

// Each list offers the kinds of mission the game has: both clocks, with
// stars that fall in the right order, a head-shot goal, friendlies to
// spare, several waves and waves that arrive on a timer.
TEST_F(SniperSnowTest, EachListHasEveryKindOfMissionWithStarsInOrder) {
  for (const Mode* mode : {&kSniper, &kAssault}) {
    Load(*mode, 0);
    Frames(1);
    auto* lc = Object(mode->levelSet)->GetComponent<LevelsController>();
    ASSERT_EQ(static_cast<int>(lc->levels.size()), kLevelsPerList) << mode->levelSet;
    int timeTrial = 0, freeTime = 0, headShots = 0, friendlies = 0, multiWave = 0, spawning = 0;
    for (const Ref<GameObject>& entry : lc->levels) {
      Level* level = entry->GetComponent<Level>();
      ASSERT_NE(level, nullptr) << entry->Path();
      const int t3 = level->Gettime3Star(), t2 = level->Gettime2Star();
      if (level->Getmode() == LevelMode::TimeTrial) {
        ++timeTrial;
        EXPECT_LT(t3, level->GetlevelTime()) << entry->Path();
        EXPECT_GT(t3, t2) << entry->Path();
        EXPECT_GT(t2, 0) << entry->Path();
      } else {
        ++freeTime;
        EXPECT_GT(t3, 0) << entry->Path();
        EXPECT_LT(t3, t2) << entry->Path();
      }
      EXPECT_GT(level->cashFor1Star, 0) << entry->Path();
      EXPECT_FALSE(level->LevelStartMessage.empty()) << entry->Path();
      headShots += level->headShotCount > 0;
      multiWave += level->levelsWave.size() > 1;
      spawning += level->isSpawningLevel;
      for (const Level::Wave& w : level->levelsWave) friendlies += w.levelsFriendly;
    }
    EXPECT_GT(timeTrial, 0) << mode->levelSet;
    EXPECT_GT(freeTime, 0) << mode->levelSet;
    EXPECT_GT(headShots, 0) << mode->levelSet;
    EXPECT_GT(friendlies, 0) << mode->levelSet;
    EXPECT_GT(multiWave, 0) << mode->levelSet;
    EXPECT_GT(spawning, 0) << mode->levelSet;
  }
}

}  // namespace
}  // namespace sniper::test
