// Enemies that wake at their first real hit: the one-point rule, the silencer
// rule and the 2 s delay of the companions' new ranges; threshold watchers
// that restart an AI or swap an enemy.
#include "player/ActiveEnemy.h"
#include "player/ActiveEnemyAssult.h"
#include "player/ChangeEnemy.h"
#include "player/RunEnemy.h"
#include "player/level_11_sniper.h"
#include "tests/player/actors_fixture.h"

namespace sniper::test {
namespace {

// The watcher sits on the enemy that gets shot and acts on its companions' AIs. Whether the shot
// was silenced is read from the gun recorded on the shot enemy's own AI.
class WatcherTest : public ActorsTest {
 protected:
  // A shot enemy carrying an ActiveEnemy, two companions, and the player's gun.
  void BuildGroup(bool silenced) {
    // The NPCs are made inactive, so the gun, the companion list and the ranges are all in place
    // before the watcher starts.
    shot = MakeNpc("Shot");
    mate1 = MakeNpc("Mate1");
    mate2 = MakeNpc("Mate2");
    shot.ai->WeaponBehaviorComponent = MakeGun(silenced);
    watcher = shot.go->AddComponent<ActiveEnemy>();
    watcher->enemyAI = {mate1.ai, nullptr, mate2.ai};  // an empty entry is skipped
    watcher->shootRange = 80;
    watcher->attackRange = 90;
    watcher->listenRange = 100;
    for (Npc* n : {&shot, &mate1, &mate2}) n->go->SetActive(true);
    // The watcher needs this frame to start and take its threshold from the enemy's health; a hit
    // before it would not be measured against full health.
    Frames(1);
  }
  Npc shot, mate1, mate2;
  ActiveEnemy* watcher = nullptr;
};

// The threshold is one point under full health, 100 - 1 = 99, and only less than that wakes the
// group. Damage of 1 leaves exactly 99 and is ignored; 1.25 leaves 98.75 and counts.
TEST_F(WatcherTest, ExactlyOnePointOfDamageDoesNotWakeTheGroupAnyMoreDoes) {
  struct Case {
    float damage;
    bool wakes;
  };
  for (const Case c : {Case{1.0f, false}, Case{1.25f, true}, Case{40.0f, true}}) {
    BuildGroup(false);
    EXPECT_FLOAT_EQ(watcher->enemyHealth, 99.0f);
    Hit(shot, c.damage);
    Frames(1);
    EXPECT_EQ(watcher->isActive(), c.wakes) << c.damage;
    EXPECT_EQ(mate1.ai->walkOnPatrol, !c.wakes) << c.damage;
    // The next round builds a new group into the same members, so the old one is removed first and
    // cannot act in it.
    for (Npc* n : {&shot, &mate1, &mate2}) Object::DestroyImmediate(n->go);
  }
}

TEST_F(WatcherTest, UnsilencedShotStopsThePatrolsAtOnceAndSetsTheRangesTwoSecondsLater) {
  BuildGroup(false);
  const float oldShoot = mate1.ai->shootRange, oldAttack = mate2.ai->attackRange;
  Hit(shot, 10);
  Frames(1);
  EXPECT_FALSE(mate1.ai->walkOnPatrol);
  EXPECT_FALSE(mate2.ai->walkOnPatrol);
  // Only the patrol has changed so far; the ranges wait for the delay.
  EXPECT_EQ(mate1.ai->shootRange, oldShoot);
  Advance(1.9);
  EXPECT_EQ(mate2.ai->attackRange, oldAttack);
  // Brings the wait to just over 2 s, after the 1.9 s at which the old range still held.
  Advance(0.15);
  for (Npc* n : {&mate1, &mate2}) {
    EXPECT_EQ(n->ai->shootRange, 80);
    EXPECT_EQ(n->ai->attackRange, 90);
    EXPECT_EQ(n->ai->listenRange, 100);
  }
  // It acts once: a later hit changes nothing again.
  mate1.ai->walkOnPatrol = true;
  Hit(shot, 10);
  // Longer than the 2 s delay, so a second scheduled change would have had time to show as well.
  Advance(2.5);
  EXPECT_TRUE(mate1.ai->walkOnPatrol);
}

TEST_F(WatcherTest, SilencedShotLeavesTheCompanionsUnawareAndMakesOnlyTheTargetAllSeeing) {
  BuildGroup(true);
  const float shootBefore = mate1.ai->shootRange, listenBefore = mate1.ai->listenRange;
  Hit(shot, 10);
  // Waits out the delay an unsilenced shot would have had, so the unchanged ranges below are not
  // just read too early.
  Advance(2.5);
  EXPECT_TRUE(watcher->isActive());
  for (Npc* n : {&mate1, &mate2}) {
    EXPECT_TRUE(n->ai->walkOnPatrol);
    EXPECT_EQ(n->ai->shootRange, shootBefore);
    EXPECT_EQ(n->ai->listenRange, listenBefore);
  }
  // The shot enemy gets 500 for all three, not the 80, 90 and 100 set on the watcher, which are
  // meant for the companions.
  EXPECT_EQ(shot.ai->shootRange, 500);
  EXPECT_EQ(shot.ai->attackRange, 500);
  EXPECT_EQ(shot.ai->listenRange, 500);
}

// The ranges 60, 70 and 500 are the component's own, as the test sets none. They are checked one
// frame after the hit, so unlike ActiveEnemy this watcher has no delay.
TEST_F(WatcherTest, SniperGuardGroupIsAlertedAtOnceUnlessTheGunIsSilenced) {
  for (bool silenced : {false, true}) {
    Npc target = MakeNpc("Target");
    Npc guard = MakeNpc("Guard");
    // Noted before anything runs, as the values a silenced shot must leave alone.
    const float shoot = guard.ai->shootRange, attack = guard.ai->attackRange, listen = guard.ai->listenRange;
    target.ai->WeaponBehaviorComponent = MakeGun(silenced);
    auto* w = target.go->AddComponent<level_11_sniper>();
    w->enemyAI = {guard.ai};
    target.go->SetActive(true);
    guard.go->SetActive(true);
    Frames(1);
    Hit(target, 5);
    Frames(1);
    EXPECT_TRUE(w->isActive());
    EXPECT_EQ(guard.ai->shootRange, silenced ? shoot : 60.0f) << silenced;
    EXPECT_EQ(guard.ai->attackRange, silenced ? attack : 70.0f) << silenced;
    EXPECT_EQ(guard.ai->listenRange, silenced ? listen : 500.0f) << silenced;
  }
}

// The damage adds up: 100 to 99 is ignored, then 99 to 97 takes effect. The gun is silenced, yet
// the enemy still changes its ranges.
TEST_F(WatcherTest, AssaultEnemyTakesItsRangesAtTheFirstRealHitSilencerOrNot) {
  Npc n = MakeNpc("Assault");
  n.ai->WeaponBehaviorComponent = MakeGun(true);
  auto* w = n.go->AddComponent<ActiveEnemyAssult>();
  n.go->SetActive(true);
  Frames(1);
  Hit(n, 1);
  Frames(1);
  EXPECT_FALSE(w->isActive());
  Hit(n, 2);
  Frames(1);
  EXPECT_EQ(n.ai->shootRange, 60);
  EXPECT_EQ(n.ai->attackRange, 70);
  EXPECT_EQ(n.ai->listenRange, 500);
}

TEST_F(WatcherTest, RunEnemyRestartsItsAIWithPatrolAndWatchOffBelowTheThreshold) {
  Npc n = MakeNpc("Runner");
  // MakeNpc already turns the patrol on; with the watch on too, both flags can be seen to go off.
  n.ai->standWatch = true;
  auto* w = n.go->AddComponent<RunEnemy>();
  w->enemyAI = n.ai;
  w->enemyHealth = 50;
  n.go->SetActive(true);
  Frames(1);
  Hit(n, 50);  // exactly at the threshold: not below
  Frames(1);
  EXPECT_TRUE(n.ai->walkOnPatrol);
  // Takes the health from 50 to 49, the first value below the threshold.
  Hit(n, 1);
  Frames(1);
  EXPECT_FALSE(n.ai->walkOnPatrol);
  EXPECT_FALSE(n.ai->standWatch);
  EXPECT_TRUE(n.go->activeInHierarchy());
  // The restart must end with the AI running again, not merely switched off.
  EXPECT_TRUE(n.ai->isActiveAndEnabled());
}

TEST_F(WatcherTest, ChangeEnemySwapsOnceOneAndAHalfSecondsAfterTheHitOrTheEnemyTrigger) {
  Npc driver = MakeNpc("Driver");
  GameObject* fallen = Make("Fallen");
  fallen->SetActive(false);
  auto* change = driver.go->AddComponent<ChangeEnemy>();
  change->ObjToDisable = driver.go;
  change->ObjToEnable = fallen;
  // The hit of 20 below leaves 80, under this limit, and so starts the swap.
  change->enemyHealth = 90;
  // The swap's trigger sits on its own object, beside the driver.
  GameObject* zone = MakeTrigger("Zone", Vec3(10, 0, 0))->gameObject();
  // This one sits on an object without a damage component, so here the swap is started by the
  // trigger contact.
  auto* zoneChange = zone->AddComponent<ChangeEnemy>();
  zoneChange->ObjToDisable = driver.go;
  zoneChange->ObjToEnable = fallen;
  driver.go->SetActive(true);
  Frames(1);

  Hit(driver, 20);
  Advance(1.4);
  EXPECT_TRUE(driver.go->activeSelf());
  Advance(0.15);
  EXPECT_FALSE(driver.go->activeSelf());
  EXPECT_TRUE(fallen->activeSelf());

  // Put back, then an "enemy" collider enters the zone: swapped 1.5 s later.
  fallen->SetActive(false);
  driver.go->SetActive(true);
  BoxCollider* zoneBox = zone->GetComponent<BoxCollider>();
  GameObject* car = MakeMover("Car", "enemy");
  // Enter itself runs 0.05 s, so the checks below fall at about 1.45 s and 1.6 s, on either side
  // of the 1.5 s delay.
  Enter(car, zoneBox);
  EXPECT_TRUE(zoneChange->isActive());
  Advance(1.4);
  EXPECT_TRUE(driver.go->activeSelf());
  Advance(0.15);
  EXPECT_FALSE(driver.go->activeSelf());
  EXPECT_TRUE(fallen->activeSelf());

  // Every entry schedules a swap, but a second one finds the driver off and
  // does nothing.
  fallen->SetActive(false);
  // The car has to leave the volume, and a physics step has to see it gone, before a new entry can
  // be reported.
  car->transform()->SetPosition(Vec3(0, 50, 0));
  Advance(0.1);
  Enter(car, zoneBox);
  Advance(1.6);
  // The driver is already off, so the late swap must not turn the fallen enemy on again.
  EXPECT_FALSE(fallen->activeSelf());
  EXPECT_FALSE(driver.go->activeSelf());
}

}  // namespace
}  // namespace sniper::test
