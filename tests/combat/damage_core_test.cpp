// Hit points, alerting, backstabs and the level's counters: the steps both
// damage overloads share.
#include "tests/combat/damage_fixture.h"

namespace sniper::test {
namespace {

using DamageCoreTest = DamageTest;

const Vec3 kDir{0, 0, 1};
const Vec3 kFrom{0, 1.6f, 0};

TEST_F(DamageCoreTest, TheSurvivalTestIsStrictlyAboveZero) {
  MakeLevel(2);
  struct Row {
    float hitPoints, damage;
    bool dies;
    float left;
  };
  const Row rows[] = {
      {100, 100, true, 0},     // exactly the remaining points
      {100, 99.5f, false, 0.5f},
      {100, 250, true, 0},     // overkill leaves 0, not a negative count
      {0.25f, 0.25f, true, 0},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(i);
    Npc npc = MakeEnemy("Enemy" + std::to_string(i++), r.hitPoints);
    Frames(1);
    npc.cd->ApplyDamage(r.damage, kDir, kFrom, shooter(), true, false);
    EXPECT_FLOAT_EQ(npc.cd->hitPoints, r.left);
    EXPECT_EQ(!npc.ai->enabled(), r.dies) << "a dead NPC's AI is switched off";
  }
}

TEST_F(DamageCoreTest, TheDeadTakeNoMoreDamageAndDieOnce) {
  MakeLevel(3);
  lc->wavesEnemy = 3;
  Npc npc = MakeEnemy();
  int died = 0;
  npc.cd->onDie.AddListener([&] { ++died; });
  Frames(1);
  npc.cd->ApplyDamage(100, kDir, kFrom, shooter(), true, false);
  ASSERT_EQ(lc->wavesEnemy, 2);
  npc.cd->ApplyDamage(100, kDir, kFrom, shooter(), true, false);
  Shoot(npc.Part("Chest"), 50);
  BulletTimeKill(npc.Part("Head"));
  EXPECT_EQ(died, 1);
  EXPECT_EQ(lc->wavesEnemy, 2) << "the enemy counter is lowered once";
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 0) << "a head hit on a corpse is no head-shot kill";
}

// The alert test reads the hit points before the hit: below 65 % of the
// starting points the NPC turns on its attacker.
TEST_F(DamageCoreTest, AlertThresholdIsReadBeforeTheHit) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  MakePlayer({0, 0, 0});
  struct Row {
    float before;
    bool alerted;
  };
  const Row rows[] = {{64, true}, {65, false}, {100, false}};
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    // Faces away from the player, so it has not seen him.
    Npc npc = MakeEnemy("Enemy" + std::to_string(i++), 100);
    Frames(1);
    ASSERT_FALSE(npc.ai->huntPlayer);
    npc.cd->hitPoints = r.before;
    npc.cd->ApplyDamage(1, kDir, kFrom, shooter(), true, false);
    EXPECT_EQ(npc.ai->damaged, r.alerted);
    EXPECT_EQ(npc.ai->playerAttacked, r.alerted);
    EXPECT_EQ(npc.ai->target.Get() == player->transform(), r.alerted);
  }
}

TEST_F(DamageCoreTest, NoAlertFromBlastsFriendlyFireImmunityOrTheSameFaction) {
  MakeLevel(2);
  lc->wavesEnemy = 5;
  MakePlayer({0, 0, 0});

  Npc blasted = MakeEnemy("Blasted");
  Npc immune = MakeEnemy("Immune");
  immune.ai->ignoreFriendlyFire = true;
  Npc comrade = MakeEnemy("Comrade");
  Npc rival = MakeEnemy("Rival");
  Npc attacker = MakeEnemy("Attacker", 100, {5, 0, 10});
  Npc ally = MakeEnemy("Ally", 100, {-5, 0, 10});
  ally.ai->factionNum = 2;
  Frames(1);
  for (Npc* n : {&blasted, &immune, &comrade, &rival}) n->cd->hitPoints = 50;

  blasted.cd->ApplyDamage(5, kDir, kFrom, shooter(), true, true);
  immune.cd->ApplyDamage(5, kDir, kFrom, shooter(), true, false);
  comrade.cd->ApplyDamage(5, kDir, kFrom, attacker.root->transform(), false, false);
  rival.cd->ApplyDamage(5, kDir, kFrom, ally.root->transform(), false, false);

  EXPECT_FALSE(blasted.ai->damaged);
  EXPECT_FALSE(immune.ai->damaged);
  EXPECT_FALSE(comrade.ai->damaged) << "the same faction does not fight back";
  EXPECT_TRUE(rival.ai->damaged);
  EXPECT_EQ(rival.ai->TargetAIComponent.Get(), ally.ai);
  EXPECT_EQ(rival.ai->target.Get(), ally.root->transform());
  EXPECT_FLOAT_EQ(rival.ai->targetEyeHeight, ally.ai->eyeHeight);
}

// A melee hit from behind deals 32 times its damage, but only when the
// plain hit would not have killed; a backstab kill dies at once.
TEST_F(DamageCoreTest, BackstabMultipliesOnlyASurvivableMeleeHitFromBehind) {
  MakeLevel(1);
  SetLastEnemy();  // a lethal sniper-overload hit here would go to the action camera
  BulletTimeManager* btm = MakeBulletTime();
  MakePlayer({0, 0, 0}, /*meleeSwingDelay=*/0.4f);
  struct Row {
    const char* what;
    bool behind;
    bool melee;
    bool offhand;
    float before, damage, after;
    bool byPlayer = true;
  };
  const Row rows[] = {
      {"knife from behind", true, true, false, 400, 10, 80},
      {"off-hand strike from behind", true, false, true, 400, 10, 80},
      {"knife from the front", false, true, false, 400, 10, 390},
      {"gun from behind", true, false, false, 400, 10, 390},
      {"knife from behind, lethal", true, true, false, 100, 10, 0},
      // Another NPC's hit while the player happens to hold a knife behind it.
      {"an NPC's hit from behind", true, true, false, 400, 10, 390, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Npc npc = MakeEnemy(r.what, r.before);
    npc.cd->sloMoBackstab = false;
    Frames(1);
    weapon->meleeSwingDelay = r.melee ? 0.4f : 0.0f;
    weapon->meleeActive = r.offhand;
    npc.ai->playerIsBehind = r.behind;
    npc.cd->ApplyDamage(npc.Part("Chest")->transform(), r.damage, kDir, kFrom, shooter(), r.byPlayer, false);
    EXPECT_FLOAT_EQ(npc.cd->hitPoints, r.after);
    Object::Destroy(npc.root);
    Frames(1);
  }
  EXPECT_EQ(btm->requests, 0) << "a backstab never starts the action camera";
}

TEST_F(DamageCoreTest, FriendlyDeathCostsAStarOnlyWhileFriendliesAreCounted) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  struct Row {
    int friendliesBefore, friendliesAfter, starsAfter;
  };
  const Row rows[] = {{2, 1, 2}, {1, 0, 2}, {0, 0, 3}};
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.friendliesBefore);
    Npc hostage = MakeNpc("Hostage" + std::to_string(i++), {0, 0, 10}, {{"Chest", 1, false, {0, 1.2f, 0}}}, 100,
                          /*friendly=*/true);
    Frames(1);
    lc->levelsFriendly = r.friendliesBefore;
    lc->levelsStar = 3;
    hostage.cd->ApplyDamage(100, kDir, kFrom, shooter(), true, false);
    EXPECT_EQ(lc->levelsFriendly, r.friendliesAfter);
    EXPECT_EQ(lc->levelsStar, r.starsAfter);
    EXPECT_EQ(lc->wavesEnemy, 2) << "a friendly is no enemy";
    EXPECT_EQ(lc->levelsWave, 0);
  }
}

// An enemy marked isdeadCount leaves the counter alone but still asks for
// the completion check, which advances the wave once the counter is 0.
TEST_F(DamageCoreTest, UncountedEnemiesStillTriggerTheCompletionCheck) {
  MakeLevel(3);
  struct Row {
    bool isdeadCount;
    int enemiesBefore, enemiesAfter, waveAfter;
  };
  const Row rows[] = {
      {false, 1, 0, 1},  // the counted kill clears the wave
      {true, 1, 1, 0},   // not counted: the wave goes on
      {true, 0, 0, 1},   // not counted, but the check still runs
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(i);
    Npc npc = MakeEnemy("Enemy" + std::to_string(i++));
    npc.cd->isdeadCount = r.isdeadCount;
    Frames(1);
    lc->levelsWave = 0;
    lc->wavesEnemy = r.enemiesBefore;
    npc.cd->ApplyDamage(100, kDir, kFrom, shooter(), true, false);
    EXPECT_EQ(lc->wavesEnemy, r.enemiesAfter);
    EXPECT_EQ(lc->levelsWave, r.waveAfter);
  }
}

TEST_F(DamageCoreTest, BodyPartWithoutItsCharacterIgnoresTheHit) {
  MakeLevel(2);
  Npc npc = MakeEnemy();
  LocationDamage* chest = npc.Part("Chest");
  chest->AIComponent = nullptr;
  Frames(1);
  Shoot(chest, 500);
  BulletTimeKill(chest);
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 100);
  EXPECT_EQ(log->Count("<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script "
                       "component, please set reference in inspector."),
            2);
}

// Parts multiply the player's damage; an NPC's shot is not multiplied.
TEST_F(DamageCoreTest, PartsMultiplyOnlyThePlayersDamage) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  Npc npc = MakeEnemy("Enemy", 200);
  Frames(1);
  Shoot(npc.Part("Leg"), 20);
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 190);
  npc.Part("Head")->ApplyDamage(npc.Part("Head")->transform(), 20, kDir, kFrom, shooter(), false, false);
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 170);
  Shoot(npc.Part("Head"), 20);
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 90);
  EXPECT_TRUE(log->Contains("DONT USE ACTION CAM FOR ENEMY"));
  EXPECT_TRUE(log->Contains("isHead Damage with ACtionCam//;;;;"));
}

TEST_F(DamageCoreTest, SniperModeHitGivesTheEnemyLongRangesExceptOnThreeLevels) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  struct Row {
    const char* mode;
    int level;
    bool restored;
  };
  const Row rows[] = {{"SniperMode", 0, true}, {"SniperMode", 10, false}, {"SniperMode", 13, false},
                      {"SniperMode", 21, false}, {"SniperMode", 22, true}, {"AssultMode", 0, false}};
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.mode) + " " + std::to_string(r.level));
    PrefsManager::setModeType(r.mode);
    PrefsManager::setCurrentLevel(r.level);
    Npc npc = MakeEnemy("Enemy" + std::to_string(i++), 100);
    Frames(1);
    Shoot(npc.Part("Head"), 10);  // the sniper overload: a head part
    EXPECT_EQ(npc.ai->shootRange == 500 && npc.ai->attackRange == 500 && npc.ai->listenRange == 500, r.restored);
    EXPECT_TRUE(npc.ai->isHitAnim);
  }
}

// Through the sniper overload (a head part): the plain one has no hit reaction.
TEST_F(DamageCoreTest, CrossHairFlashesForAFifthOfASecond) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  Npc npc = MakeEnemy("Enemy", 200);
  Frames(1);
  crossHair->transform()->SetLocalScale(Vec3(0.5128523f));
  Shoot(npc.Part("Head"), 10);
  EXPECT_EQ(crossHair->transform()->localScale(), Vec3(1));
  Advance(0.15);
  EXPECT_EQ(crossHair->transform()->localScale(), Vec3(1));
  Advance(0.1);
  EXPECT_FLOAT_EQ(crossHair->transform()->localScale().x, 0.5128523f);
}

}  // namespace
}  // namespace sniper::test
