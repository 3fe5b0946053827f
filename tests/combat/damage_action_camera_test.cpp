// Which of the player's hits start the action camera instead of killing, and
// the kill and head-shot count that its bullet brings.
#include "platform/audio/AudioClip.h"
#include "tests/combat/damage_fixture.h"

namespace sniper::test {
namespace {

using ActionCameraTest = DamageTest;

enum class Struck { Head, Chest, Root };

struct Case {
  const char* what;
  Struck struck;
  float damage;    // before the part's multiplier
  bool lastEnemy;  // the NPC is the last enemy of the last wave
  bool friendly;
  bool actionCam;  // StartBulletTime was asked for and the NPC lives on
  bool dies;
  const char* logLine;  // a line the hit must log, or null
};

TEST_F(ActionCameraTest, DecisionTable) {
  const Case cases[] = {
      {"lethal head shot", Struck::Head, 30, false, false, true, false, "<color=yellow>Action Cam Call 2</color>"},
      {"lethal head shot on the last enemy", Struck::Head, 30, true, false, true, false,
       "<color=blue>Action Cam Call 1</color>"},
      {"lethal body shot, last enemy", Struck::Chest, 120, true, false, true, false, "Last Enemy using action cam//;;;;"},
      {"lethal body shot, not the last enemy", Struck::Chest, 120, false, false, false, true,
       "DONT USE ACTION CAM FOR ENEMY"},
      {"lethal hit on the character's own collider", Struck::Root, 120, false, false, true, false,
       "<color=yellow>Action Cam Call 2</color>"},
      {"head shot of exactly the remaining points", Struck::Head, 25, false, false, true, false,
       "<color=yellow>Action Cam Call 2</color>"},
      {"head shot that does not kill", Struck::Head, 24.5f, false, false, false, false, nullptr},
      {"body shot that does not kill, last enemy", Struck::Chest, 50, true, false, false, false, nullptr},
      {"lethal head shot on a friendly", Struck::Head, 30, false, true, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLevel(2);
    BulletTimeManager* btm = MakeBulletTime();
    Npc npc = MakeNpc("Npc", {0, 0, 10},
                      {{"Head", 4.0f, true, {0, 1.7f, 0}}, {"Chest", 1.0f, false, {0, 1.2f, 0}}}, 100, c.friendly);
    Frames(1);
    lc->levelsFriendly = 1;
    if (c.lastEnemy) SetLastEnemy();
    else lc->wavesEnemy = 2;
    const int enemiesBefore = lc->wavesEnemy;
    log->Clear();

    if (c.struck == Struck::Root) {
      npc.cd->ApplyDamage(npc.root->transform(), c.damage, {0, 0, 1}, {0, 1.6f, 0}, shooter(), true, false);
    } else {
      Shoot(npc.Part(c.struck == Struck::Head ? "Head" : "Chest"), c.damage);
    }

    EXPECT_EQ(btm->requests, c.actionCam ? 1 : 0);
    EXPECT_EQ(npc.cd->hitPoints <= 0, c.dies);
    EXPECT_EQ(npc.ai->enabled(), !c.dies);
    if (c.actionCam) {
      EXPECT_FLOAT_EQ(npc.cd->hitPoints, 100) << "the action camera's hand-over leaves the NPC untouched";
    }
    if (!c.friendly) {
      EXPECT_EQ(lc->wavesEnemy, c.dies ? enemiesBefore - 1 : enemiesBefore);
    }
    if (c.logLine) {
      EXPECT_TRUE(log->Contains(c.logLine));
    }

    Object::Destroy(npc.root);
    Object::Destroy(lc->gameObject());
    Object::Destroy(btm->gameObject());
    Frames(1);
  }
}

// The action-camera bullet applies 999 through the part it strikes; a head
// part counts the head shot once even if it is struck again.
TEST_F(ActionCameraTest, TheBulletKillsAndCountsTheHeadShotOnce) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  BulletTimeManager* btm = MakeBulletTime();
  Npc npc = MakeEnemy();
  Frames(1);
  Shoot(npc.Part("Head"), 30);
  ASSERT_EQ(btm->requests, 1);
  ASSERT_EQ(lc->levelsHeadshot, 0) << "the head shot comes with the bullet";

  BulletTimeKill(npc.Part("Head"));
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 0);
  EXPECT_FALSE(npc.ai->enabled());
  EXPECT_EQ(lc->wavesEnemy, 1);
  EXPECT_EQ(lc->levelsHeadshot, 1);
  EXPECT_TRUE(log->Contains("ONLY DAMAGE //;;//"));
  EXPECT_TRUE(log->Contains("Head Shot 0"));

  BulletTimeKill(npc.Part("Head"));
  EXPECT_EQ(lc->levelsHeadshot, 1);
  EXPECT_EQ(btm->requests, 1);
}

// A head hit that leaves the NPC standing is no head-shot kill, by a ray or
// by the action camera's bullet; only the hit that kills counts.
TEST_F(ActionCameraTest, AHeadShotCountsOnlyOnTheKill) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  MakeBulletTime();
  Npc tough = MakeEnemy("Tough", 10000);
  Frames(1);
  Shoot(tough.Part("Head"), 30);
  EXPECT_GT(tough.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 0) << "a ray hit that does not kill";
  BulletTimeKill(tough.Part("Head"));
  ASSERT_GT(tough.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 0) << "a bullet hit that does not kill";
  tough.cd->hitPoints = 10;
  BulletTimeKill(tough.Part("Head"));
  EXPECT_FLOAT_EQ(tough.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 1) << "the killing hit";
}

TEST_F(ActionCameraTest, ABulletThatStrikesTheBodyKillsWithoutAHeadShot) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  MakeBulletTime();
  Npc npc = MakeEnemy();
  Frames(1);
  Shoot(npc.Part("Head"), 30);
  BulletTimeKill(npc.Part("Chest"));
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 0);
}

// A friendly's lethal head shot is not deferred, so it counts at once.
TEST_F(ActionCameraTest, FriendlyHeadShotKillCountsAtOnce) {
  MakeLevel(2);
  MakeBulletTime();
  Npc hostage = MakeNpc("Hostage", {0, 0, 10}, {{"Head", 4.0f, true, {0, 1.7f, 0}}}, 100, true);
  Frames(1);
  Shoot(hostage.Part("Head"), 30);
  EXPECT_FLOAT_EQ(hostage.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 1);
}

// The partner of a pair loses its colliders while the last enemy's action
// camera runs, so the bullet cannot strike it.
TEST_F(ActionCameraTest, LastEnemyOfAPairSwitchesOffThePartnersColliders) {
  MakeLevel(1);
  MakeBulletTime();
  Npc a = MakeEnemy("A");
  Npc b = MakeEnemy("B", 100, {2, 0, 10});
  a.cd->isDouble = true;
  a.cd->OtherEnemy = b.root;
  Frames(1);
  SetLastEnemy();
  Shoot(a.Part("Chest"), 150);
  ASSERT_EQ(a.cd->rigColliders.size(), 3u);
  for (Collider* c : b.root->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
  for (Collider* c : a.root->GetComponentsInChildren<Collider>(true)) EXPECT_TRUE(c->enabled());
}

// Without an action camera in the scene a lethal head shot must still kill.
TEST_F(ActionCameraTest, WithoutABulletTimeManagerTheShotKillsAtOnce) {
  MakeLevel(2);
  lc->wavesEnemy = 2;
  Npc npc = MakeEnemy();
  Frames(1);
  Shoot(npc.Part("Head"), 30);
  EXPECT_FLOAT_EQ(npc.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 1);
  EXPECT_EQ(lc->wavesEnemy, 1);
}

// Another NPC's lethal shot is not the player's: it kills at once.
TEST_F(ActionCameraTest, AnNpcsLethalShotNeverStartsTheActionCamera) {
  MakeLevel(1);
  BulletTimeManager* btm = MakeBulletTime();
  Npc victim = MakeEnemy("Victim");
  Npc other = MakeEnemy("Other", 100, {3, 0, 10});
  Frames(1);
  SetLastEnemy();
  LocationDamage* head = victim.Part("Head");
  head->ApplyDamage(head->transform(), 150, {0, 0, 1}, {3, 1.6f, 10}, other.root->transform(), false, false);
  EXPECT_EQ(btm->requests, 0);
  EXPECT_FLOAT_EQ(victim.cd->hitPoints, 0);
  EXPECT_EQ(lc->levelsHeadshot, 0) << "only the player's head shots count";
}

TEST_F(ActionCameraTest, HeadShotSoundOnlyWithin15Metres) {
  auto clip = AudioClip::Create("headshot", 480, 1, 48000);
  struct Row {
    float distance;
    bool sound;
  };
  const Row rows[] = {{14.5f, true}, {15.5f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.distance);
    MakeLevel(2);
    Npc npc = MakeEnemy("Enemy", 100, {0, 0, 0});
    npc.Part("Head")->headShot = clip;
    Frames(1);
    lc->wavesEnemy = 2;
    LocationDamage* head = npc.Part("Head");
    Vec3 from = head->transform()->position() + Vec3(0, 0, -r.distance);
    BulletTimeKill(head, from);
    EXPECT_EQ(head->headShotState, r.sound);
    EXPECT_EQ(GameObject::Find("One shot audio") != nullptr, r.sound);
    EXPECT_EQ(lc->levelsHeadshot, 1) << "far or near, it is a head shot";
    Object::Destroy(npc.root);
    Object::Destroy(lc->gameObject());
    if (GameObject* s = GameObject::Find("One shot audio")) Object::Destroy(s);
    Frames(1);
  }
}

}  // namespace
}  // namespace sniper::test
