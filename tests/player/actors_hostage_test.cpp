// Hostages and trigger volumes that end the level, and the two-way spawner.
#include "player/RandomSpawn.h"
#include "player/RunHostage.h"
#include "player/TriggerHandler.h"
#include "player/lookAt.h"
#include "save/SaveKeys.h"
#include "tests/player/actors_fixture.h"

namespace sniper::test {
namespace {

class HostageTest : public ActorsTest {
 protected:
  // A hostage with a body trigger, facing nothing yet, its lookAt off until
  // the captor is shot.
  void BuildHostage() {
    hostageTrigger = MakeTrigger("Hostage", Vec3(0, 0, 0));
    hostage = hostageTrigger->gameObject();
    hostage->SetActive(false);
    anim = MakeAnimator(hostage);
    look = hostage->AddComponent<lookAt>();
    look->SetEnabled(false);
    goal = Make("Exit");
    goal->transform()->SetPosition(Vec3(20, 0, 0));
    look->Obj = goal->transform();
    hostage->SetActive(true);
  }
  BoxCollider* hostageTrigger = nullptr;
  GameObject* hostage = nullptr;
  GameObject* goal = nullptr;
  Animator* anim = nullptr;
  lookAt* look = nullptr;
};

TEST_F(HostageTest, ShootingTheCaptorBelowTheThresholdMakesTheHostageRunToItsGoal) {
  BuildHostage();
  Npc captor = MakeNpc("Captor");
  auto* run = captor.go->AddComponent<RunHostage>();
  run->Hostage = hostage;
  run->enemyHealth = 80;
  captor.go->SetActive(true);
  Frames(2);
  EXPECT_NEAR(hostage->transform()->forward().z, 1.0f, 1e-4f);  // not turned while lookAt is off

  Hit(captor, 21);
  Frames(2);
  EXPECT_TRUE(look->enabled());
  EXPECT_TRUE(Playing(anim, "run"));
  EXPECT_NEAR(hostage->transform()->forward().x, 1.0f, 1e-4f);
  // Later the goal moves; the hostage keeps facing it.
  goal->transform()->SetPosition(Vec3(0, 0, -20));
  Frames(1);
  EXPECT_NEAR(hostage->transform()->forward().z, -1.0f, 1e-4f);
}

TEST_F(HostageTest, AMetalBlowKillsTheHostageAndFailsTheLevelFourScaledSecondsLater) {
  Text* message = MakeScreen();
  BuildHostage();
  GameObject* knife = MakeMover("Knife", "metal");
  GameObject* stone = MakeMover("Stone", "Untagged", Vec3(30, 50, 0));
  Enter(stone, hostageTrigger);
  EXPECT_FALSE(Playing(anim, "die"));

  Enter(knife, hostageTrigger);
  EXPECT_TRUE(Playing(anim, "die"));
  // Slowed and then paused, the wait stretches: 4 s of game time are needed.
  Time::SetTimeScale(0.5f);
  Advance(1.0);  // 1 s of game time
  Time::SetTimeScale(0.0f);
  Frames(120);
  Time::SetTimeScale(1.0f);
  // A second blow while the failure is pending adds no second failure.
  knife->transform()->SetPosition(Vec3(0, 50, 0));
  Advance(0.1);
  Enter(knife, hostageTrigger);
  Advance(2.7);
  EXPECT_EQ(message->text, "");
  Advance(0.3);
  EXPECT_EQ(message->text, "Enemy killed Hostage..");
  EXPECT_EQ(SaveKeys::GameOverTimer().Get(), 1);
  Advance(2.0);
  EXPECT_EQ(SaveKeys::GameOverTimer().Get(), 1);
}

TEST_F(HostageTest, TriggerVolumeFailsTheLevelAndPutsTheEnteringGuardOnWatch) {
  Text* message = MakeScreen();
  BoxCollider* finish = MakeTrigger("TooLate", Vec3(0, 0, 0));
  auto* fail = finish->gameObject()->AddComponent<TriggerHandler>();
  fail->Tag = "Player";
  fail->IslevelFail = true;
  BoxCollider* post = MakeTrigger("Post", Vec3(10, 0, 0));
  auto* watch = post->gameObject()->AddComponent<TriggerHandler>();
  watch->Tag = "enemy";
  watch->startShooting = true;
  watch->attactRange = 120;
  watch->shootRange = 110;
  watch->listenRange = 130;

  // The guard's collider is a child of the NPC that carries the AI.
  Npc guard = MakeNpc("Guard");
  guard.go->SetActive(true);
  GameObject* body = MakeMover("Body", "enemy");
  body->transform()->SetParent(guard.go->transform(), true);
  GameObject* player = MakeMover("Player", "Player", Vec3(-30, 50, 0));

  Enter(body, post);
  EXPECT_TRUE(guard.ai->standWatch);
  EXPECT_EQ(guard.ai->attackRange, 120);
  EXPECT_EQ(guard.ai->shootRange, 110);
  EXPECT_EQ(guard.ai->listenRange, 130);
  EXPECT_EQ(message->text, "");  // the wrong tag for the other volume

  Enter(player, finish);
  EXPECT_EQ(message->text, "You Need To Be More Fast");
}

TEST_F(HostageTest, TheSpawnerAlternatesItsTwoEnemiesAcrossPlays) {
  struct Case {
    int stored;
    int activated;  // -1: neither
    int storedAfter;
  };
  for (const Case c : {Case{0, 0, 1}, Case{1, 1, 0}, Case{7, -1, 7}}) {
    SaveKeys::enemySpawnRandom().Set(c.stored);
    GameObject* a = Make("EnemyA");
    GameObject* b = Make("EnemyB");
    a->SetActive(false);
    b->SetActive(false);
    GameObject* spawner = Make("Spawner");
    spawner->SetActive(false);
    spawner->AddComponent<RandomSpawn>()->Enemy = {a, b};
    spawner->SetActive(true);
    EXPECT_EQ(a->activeSelf(), c.activated == 0) << c.stored;
    EXPECT_EQ(b->activeSelf(), c.activated == 1) << c.stored;
    EXPECT_EQ(SaveKeys::enemySpawnRandom().Get(), c.storedAfter) << c.stored;
  }
  // A fresh install starts with the first enemy; the next play brings the second.
  PlayerPrefs::DeleteAll();
  for (int play = 0; play < 3; ++play) {
    GameObject* a = Make("EnemyA");
    GameObject* b = Make("EnemyB");
    a->SetActive(false);
    b->SetActive(false);
    GameObject* spawner = Make("Spawner");
    spawner->SetActive(false);
    spawner->AddComponent<RandomSpawn>()->Enemy = {a, b};
    spawner->SetActive(true);
    EXPECT_EQ(a->activeSelf(), play % 2 == 0) << play;
    EXPECT_EQ(b->activeSelf(), play % 2 == 1) << play;
  }
}

}  // namespace
}  // namespace sniper::test
