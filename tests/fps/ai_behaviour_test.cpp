// What an NPC notices and does: hearing shots, seeing the player, patrols,
// hunting round obstacles, and shooting.
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "tests/fps/ai_fixture.h"

namespace sniper::test {
namespace {

using AiBehaviourTest = AiTest;

TEST_F(AiBehaviourTest, HearsOnlyUnsilencedShotsWithinItsListenRange) {
  MakePlayer({0, 1, -50});
  struct Row {
    const char* what;
    float distance;
    bool silenced;
    int faction;
    bool dead;
    bool alerted;
  };
  const Row rows[] = {
      {"near", 15, false, 1, false, true},
      {"at the edge", 19.5f, false, 1, false, true},
      {"too far", 21, false, 1, false, false},
      {"silenced", 5, true, 1, false, false},
      {"on the player's side", 5, false, 2, false, false},
      {"dead", 5, false, 1, true, false},
  };
  float x = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Facing away from the player, who is far out of sight range anyway.
    AI* ai = MakeNpc(r.what, {x, 0, 0}, false, 0, r.faction);
    ai->listenRange = 20;
    Frames(1);
    if (r.dead) ai->SetEnabled(false);
    ASSERT_FALSE(ai->huntPlayer);
    AI::HearShot({x, 0, -r.distance}, r.silenced);
    EXPECT_EQ(ai->huntPlayer, r.alerted);
    EXPECT_EQ(ai->target.Get() == player->transform(), r.alerted);
    x += 100;
  }
}

TEST_F(AiBehaviourTest, SeesThePlayerInFrontWithinAttackRangeUnlessAWallIsInTheWay) {
  MakePlayer({0, 1, 0});
  AI* inFront = MakeNpc("InFront", {-3, 0, 20}, false, 180);  // faces -z, towards the player
  AI* turnedAway = MakeNpc("TurnedAway", {3, 0, 20}, false, 0);
  AI* tooFar = MakeNpc("TooFar", {0, 0, 45}, false, 180);
  AI* behindWall = MakeNpc("BehindWall", {30, 0, 10}, false, 240);
  Wall({15, 1.5f, 5}, {1, 3, 6});
  for (AI* ai : {inFront, turnedAway, tooFar, behindWall}) ai->attackRange = 35;
  Frames(3);
  EXPECT_TRUE(inFront->huntPlayer);
  EXPECT_FALSE(turnedAway->huntPlayer);
  EXPECT_FALSE(tooFar->huntPlayer);
  EXPECT_FALSE(behindWall->huntPlayer);
  EXPECT_TRUE(turnedAway->playerIsBehind);
  EXPECT_FALSE(inFront->playerIsBehind);
}

// An NPC's facing is remembered between frames only while nothing moved it:
// turned by someone else, or carried round by a parent it was put under, it
// sees the player it now faces and no longer counts him as behind; nor is
// the player's position kept once he moved.
TEST_F(AiBehaviourTest, TurnedOrCarriedRoundItSeesThePlayerItNowFaces) {
  MakePlayer({0, 1, 0});
  AI* turned = MakeNpc("Turned", {-3, 0, 20}, false, 0);  // faces +z, away from the player
  AI* carried = MakeNpc("Carried", {3, 0, 20}, false, 0);
  GameObject* carrier = Make("Carrier");
  carrier->transform()->SetPosition({3, 0, 20});
  carried->transform()->SetParent(carrier->transform(), true);
  for (AI* ai : {turned, carried}) ai->attackRange = 35;
  Frames(3);
  for (AI* ai : {turned, carried}) {
    EXPECT_FALSE(ai->huntPlayer);
    EXPECT_TRUE(ai->playerIsBehind);
  }
  turned->transform()->SetEulerAngles({0, 180, 0});
  carrier->transform()->SetEulerAngles({0, 180, 0});
  Frames(1);
  for (AI* ai : {turned, carried}) {
    SCOPED_TRACE(ai->gameObject()->name());
    EXPECT_FALSE(ai->playerIsBehind);
    EXPECT_TRUE(ai->huntPlayer);
  }
  // The player walks round behind them.
  player->transform()->SetPosition({0, 1, 40});
  Frames(1);
  for (AI* ai : {turned, carried}) EXPECT_TRUE(ai->playerIsBehind) << ai->gameObject()->name();
  // Watching a still figure: only the NPC's own turn can change the answer.
  GameObject* figure = Make("Figure");
  figure->transform()->SetPosition({-3, 0, 30});
  turned->playerObj = figure;
  Frames(2);
  EXPECT_TRUE(turned->playerIsBehind);
  turned->transform()->SetEulerAngles({0, 0, 0});
  Frames(1);
  EXPECT_FALSE(turned->playerIsBehind) << "turned to the figure";
}

TEST_F(AiBehaviourTest, PatrolsItsWaypointsInTurn) {
  AI* ai = MakeNpc("Guard", {0, 0, 0});
  GameObject* a = Make("A");
  a->transform()->SetPosition({0, 0, 6});
  GameObject* b = Make("B");
  b->transform()->SetPosition({6, 0, 6});
  ai->waypoints = {a->transform(), b->transform()};
  ai->walkOnPatrol = true;
  ai->walkSpeed = 2;
  ai->patrolWaitTime = 1;
  Advance(3.2);
  EXPECT_LT(FlatDistance(ai->transform(), {0, 0, 6}), 0.7f);
  EXPECT_EQ(ai->mode, AIMode::Patrol);
  Advance(0.6);
  EXPECT_LT(FlatDistance(ai->transform(), {0, 0, 6}), 0.7f) << "waits at the waypoint";
  Advance(3.1);  // 1 s wait, 3 s walk
  EXPECT_LT(FlatDistance(ai->transform(), {6, 0, 6}), 0.7f);
  Advance(3.5);
  EXPECT_LT(FlatDistance(ai->transform(), {0, 0, 6}), 0.7f) << "the route loops";
  EXPECT_NEAR(ai->transform()->position().y, 0.0f, 0.05f) << "feet on the ground";
}

TEST_F(AiBehaviourTest, StandWatchKeepsItAtItsPost) {
  AI* ai = MakeNpc("Sentry", {0, 0, 0});
  GameObject* a = Make("A");
  a->transform()->SetPosition({0, 0, 6});
  ai->waypoints = {a->transform()};
  ai->walkOnPatrol = true;
  ai->standWatch = true;
  Advance(3);
  EXPECT_LT(FlatDistance(ai->transform(), {0, 0, 0}), 0.01f);
  EXPECT_EQ(ai->mode, AIMode::Watch);
}

TEST_F(AiBehaviourTest, WalksRoundAWallToItsWaypoint) {
  AI* ai = MakeNpc("Guard", {0, 0, 0});
  Wall({0, 1, 4}, {3, 2, 0.4f});
  GameObject* a = Make("A");
  a->transform()->SetPosition({0, 0, 8});
  ai->waypoints = {a->transform()};
  ai->walkOnPatrol = true;
  ai->walkSpeed = 2;
  float closestToWall = 100;
  for (int i = 0; i < 60 * 12; ++i) {
    Frames(1);
    Vec3 p = ai->transform()->position();
    if (std::abs(p.x) < 1.5f) closestToWall = std::min(closestToWall, std::abs(p.z - 4.0f));
  }
  EXPECT_LT(FlatDistance(ai->transform(), {0, 0, 8}), 0.7f);
  EXPECT_GT(closestToWall, 0.2f) << "never walked through the wall";
}

TEST_F(AiBehaviourTest, HuntsAHeardPlayerAndShootsOnceInRange) {
  FPSPlayer* p = MakePlayer({0, 1, 0});
  AI* ai = MakeNpc("Hunter", {0, 0, 40}, /*armed=*/true, 0);  // turned away
  ai->shootRange = 15;
  ai->attackRange = 20;
  ai->listenRange = 60;
  ai->runSpeed = 4;
  Frames(1);
  AI::HearShot({0, 1, 0}, false);
  Advance(1);
  EXPECT_EQ(ai->mode, AIMode::Hunt);
  EXPECT_FLOAT_EQ(p->hitPoints, 100) << "out of shooting range";
  Advance(8);
  EXPECT_EQ(ai->mode, AIMode::Attack);
  EXPECT_LE(FlatDistance(ai->transform(), {0, 0, 0}), 15.5f);
  EXPECT_GT(FlatDistance(ai->transform(), {0, 0, 0}), 5.0f) << "stops to shoot";
  EXPECT_LT(p->hitPoints, 100);
  NPCAttack* gun = ai->NPCAttackComponent;
  EXPECT_EQ(gun->shotsLanded, gun->shotsFired) << "a gun that never misses";
  EXPECT_GE(gun->shotsFired, 2);
}

TEST_F(AiBehaviourTest, ShotsAreSpacedByTheFireRateAndMissesDoNotHurt) {
  FPSPlayer* p = MakePlayer({0, 1, 0});
  AI* ai = MakeNpc("Shooter", {0, 0, 10}, true, 180);
  NPCAttack* gun = ai->NPCAttackComponent;
  gun->accuracy = 0.0f;  // every shot passes beside the player
  gun->fireRate = 0.5f;
  Advance(5.1);
  EXPECT_GE(gun->shotsFired, 9);
  EXPECT_LE(gun->shotsFired, 11);
  EXPECT_EQ(gun->shotsLanded, 0);
  EXPECT_FLOAT_EQ(p->hitPoints, 100);
}

// Bullet time switches the target's gun off: it holds its aim and neither
// shoots nor walks.
TEST_F(AiBehaviourTest, AnNpcWithItsGunOffHoldsItsAim) {
  FPSPlayer* p = MakePlayer({0, 1, 0});
  AI* ai = MakeNpc("Shooter", {0, 0, 10}, true, 180);
  Frames(1);
  ai->NPCAttackComponent->SetEnabled(false);
  Vec3 at = ai->transform()->position();
  const float health = p->hitPoints;
  Advance(2);
  EXPECT_EQ(ai->mode, AIMode::Attack);
  EXPECT_EQ(ai->transform()->position(), at);
  EXPECT_EQ(ai->animState(), AIAnimState::Aim);
  EXPECT_FLOAT_EQ(p->hitPoints, health);
  ai->NPCAttackComponent->SetEnabled(true);
  Advance(1);
  EXPECT_LT(p->hitPoints, health);
}

// An NPC holding its aim keeps turning to the player: after someone turned
// it away, and after the player moved.
TEST_F(AiBehaviourTest, AnAimingNpcTurnsBackAndFollowsAMovingPlayer) {
  FPSPlayer* p = MakePlayer({0, 1, 0});
  AI* ai = MakeNpc("Shooter", {0, 0, 10}, true, 180);
  Frames(1);
  ai->NPCAttackComponent->SetEnabled(false);
  auto offAngle = [&] {
    Vec3 to = p->transform()->position() - ai->transform()->position();
    Vec3 f = ai->transform()->forward();
    return Vector3::Angle(Vec3(f.x, 0, f.z), Vec3(to.x, 0, to.z));
  };
  Advance(1);
  ASSERT_EQ(ai->mode, AIMode::Attack);
  EXPECT_LT(offAngle(), 1.0f);
  ai->transform()->SetEulerAngles({0, 90, 0});
  Advance(2);
  EXPECT_LT(offAngle(), 1.0f) << "turned back";
  p->transform()->SetPosition({6, 1, 4});
  Advance(2);
  EXPECT_LT(offAngle(), 1.0f) << "followed the player";
}

TEST_F(AiBehaviourTest, StopsHuntingADeadPlayer) {
  FPSPlayer* p = MakePlayer({0, 1, 0});
  AI* ai = MakeNpc("Shooter", {0, 0, 10}, true, 180);
  ai->NPCAttackComponent->damage = 40;
  Advance(3);
  EXPECT_LE(p->hitPoints, 0);
  int shots = ai->NPCAttackComponent->shotsFired;
  Advance(3);
  EXPECT_EQ(ai->NPCAttackComponent->shotsFired, shots);
  EXPECT_FALSE(ai->target.Get());
}

// Armed NPCs on the player's side go after hostile NPCs; the hit reaches the
// damage model through its handler.
TEST_F(AiBehaviourTest, AlliesShootHostileNpcsThroughTheDamageModel) {
  NPCRegistry* reg = Make("Registry")->AddComponent<NPCRegistry>();
  AI* ally = MakeNpc("Ally", {0, 0, 0}, true, 0, 2);
  AI* foe = MakeNpc("Foe", {0, 0, 12}, false, 0, 1);
  Advance(2);
  EXPECT_EQ(reg->Count(), 2);
  EXPECT_EQ(ally->TargetAIComponent.Get(), foe);
  ASSERT_FALSE(hits().empty());
  EXPECT_EQ(hits()[0].victim, foe);
  EXPECT_TRUE(hits()[0].fromRay);
  EXPECT_FALSE(hits()[0].isPlayer);
  EXPECT_EQ(hits()[0].part, "FoeBody");
  EXPECT_FLOAT_EQ(hits()[0].damage, 10);
}

// The body pose follows what the NPC does; a hit reaction holds it still.
TEST_F(AiBehaviourTest, AnimStateFollowsTheNpcAndAHitHoldsItStill) {
  MakePlayer({0, 1, -30});
  AI* ai = MakeNpc("Guard", {0, 0, 0}, true);
  Animator* anim = ai->gameObject()->AddComponent<Animator>();
  std::string error;
  anim->runtimeAnimatorController = Assets::Load<AnimatorController>("anim/characters/soldier.json", &error);
  ASSERT_TRUE(anim->runtimeAnimatorController) << error;
  ai->AnimatorComponent = anim;
  GameObject* a = Make("A");
  a->transform()->SetPosition({0, 0, 20});
  ai->waypoints = {a->transform()};
  ai->walkOnPatrol = true;
  Advance(1);
  EXPECT_EQ(anim->GetInteger("AnimState"), static_cast<int>(AIAnimState::Walk));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));

  // What the damage model does on a hit.
  ai->isHitAnim = true;
  anim->SetInteger("AnimState", static_cast<int>(AIAnimState::Hit));
  Frames(1);
  Vec3 held = ai->transform()->position();
  Advance(ai->hitAnimTime * 0.8);
  EXPECT_EQ(ai->transform()->position(), held);
  EXPECT_EQ(anim->GetInteger("AnimState"), static_cast<int>(AIAnimState::Hit));
  Advance(ai->hitAnimTime * 0.5);
  EXPECT_FALSE(ai->isHitAnim);

  ai->listenRange = 100;
  AI::HearShot({0, 1, -30}, false);
  Advance(0.5);
  EXPECT_EQ(anim->GetInteger("AnimState"), static_cast<int>(AIAnimState::Run));
}

}  // namespace
}  // namespace sniper::test
