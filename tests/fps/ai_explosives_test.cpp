// Destructibles and the blast they share, grenades, arrows and spawners.
#include "platform/core/Assets.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/fps/AppleFall.h"
#include "platform/fps/ArrowObject.h"
#include "platform/fps/BreakableObject.h"
#include "platform/fps/ExplosiveObject.h"
#include "platform/fps/GrenadeObject.h"
#include "platform/fps/MineExplosion.h"
#include "platform/fps/NPCSpawner.h"
#include "platform/fps/WeaponPickup.h"
#include "tests/fps/ai_fixture.h"

namespace sniper::test {
namespace {

using ExplosivesTest = AiTest;

// The position and the collider are in place before T is added, so whatever T does on being added
// already finds both. Without a size the collider is a unit cube.
template <typename T>
T* Thing(GameObject* go, Vec3 at, Vec3 size = {1, 1, 1}) {
  go->transform()->SetPosition(at);
  go->AddComponent<BoxCollider>()->size = size;
  return go->AddComponent<T>();
}

// Scans in recorded order and returns the first hit on this NPC, or nullptr if it was not hit. The
// result points at a list entry, so the tests read it before running more frames.
const RecordedHit* HitOf(AI* ai) {
  for (const RecordedHit& h : AiTest::hits())
    if (h.victim == ai) return &h;
  return nullptr;
}

// Near stands 2 units out and Far 20, beyond the radius of 8. The crate and the ball show that the
// same blast also breaks destructibles and pushes rigid bodies.
TEST_F(ExplosivesTest, ABarrelShotToPiecesHurtsWhatIsNearFallingOffWithDistance) {
  auto* barrel = Thing<ExplosiveObject>(Make("Barrel"), {0, 0.5f, 0});
  barrel->hitPoints = 20;
  barrel->radius = 8;
  barrel->explosionDamage = 200;
  AI* near = MakeNpc("Near", {2, 0, 0});
  AI* far = MakeNpc("Far", {20, 0, 0});
  auto* crate = Thing<BreakableObject>(Make("Crate"), {0, 0.5f, 3});
  crate->hitPoints = 30;
  GameObject* ball = Make("Ball");
  ball->transform()->SetPosition({-3, 0.5f, 0});
  ball->AddComponent<BoxCollider>()->size = Vec3(0.5f);
  Rigidbody* ballBody = ball->AddComponent<Rigidbody>();
  // Both objects are destroyed during the test. A Ref then reads as null, where a raw pointer
  // would dangle.
  Ref<GameObject> barrelRef = barrel->gameObject();
  Ref<GameObject> crateRef = crate->gameObject();
  Frames(2);

  // 20 - 15 leaves 5, so the barrel holds. The next 5 bring it to exactly 0, which is enough to
  // detonate.
  barrel->ApplyDamage(15);
  EXPECT_FALSE(barrel->detonated) << "5 hit points left";
  barrel->ApplyDamage(5);
  EXPECT_TRUE(barrel->detonated);

  // No frame has run since the last ApplyDamage, so the blast must deal its damage inside that
  // call.
  const RecordedHit* h = HitOf(near);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->isExplosion);
  EXPECT_TRUE(h->isPlayer) << "the player shot the barrel";
  // With the linear falloff of BlastDamageTable, 2 units out of 8 would give 200 * (1 - 2/8) =
  // 150. The test asks only for a range around that.
  EXPECT_GT(h->damage, 100);
  EXPECT_LT(h->damage, 200) << "less than at the centre";
  EXPECT_EQ(HitOf(far), nullptr);
  EXPECT_TRUE(crate->broken);
  // The blast marks things broken at once, but removing the objects and moving the ball take
  // frames.
  Frames(3);
  EXPECT_FALSE(barrelRef.Get());
  EXPECT_FALSE(crateRef.Get());
  // The ball lies at x = -3 from the barrel, so away from the blast means a negative x velocity.
  EXPECT_LT(ballBody->velocity.x, -1.0f) << "thrown away from the blast";
}

// Damage falls linearly to zero at the radius: at 2.5 of 10, 100 * (1 - 0.25) = 75. The row at 12
// lies past the edge, where the bare formula would give -20, so the result has to stop at 0.
TEST_F(ExplosivesTest, BlastDamageTable) {
  Blast b;
  b.radius = 10;
  b.damage = 100;
  struct Row {
    float distance, damage;
  };
  const Row rows[] = {{0, 100}, {2.5f, 75}, {5, 50}, {10, 0}, {12, 0}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(ExplosiveObject::DamageAt(b, r.distance), r.damage) << r.distance;
}

// An explosive caught in another's blast goes off a moment later, and an
// NPC between them is hurt by each blast once.
TEST_F(ExplosivesTest, ExplosivesSetEachOtherOffAfterTheChainDelay) {
  auto* first = Thing<ExplosiveObject>(Make("First"), {0, 0.5f, 0});
  auto* second = Thing<ExplosiveObject>(Make("Second"), {4, 0.5f, 0});
  // The checks sit on both sides of this delay: 0.3 s after the first blast nothing has happened
  // yet, and at 0.3 + 0.4 = 0.7 s the second has gone off.
  second->chainDelay = 0.5f;
  AI* between = MakeNpc("Between", {2, 0, 1});
  Frames(2);
  first->ApplyDamage(100);  // the player's shot
  EXPECT_FALSE(second->detonated);
  EXPECT_EQ(hits().size(), 1u);
  Advance(0.3);
  EXPECT_FALSE(second->detonated);
  Advance(0.4);
  EXPECT_TRUE(second->detonated);
  // Hits are kept in the order they happen, so index 1 belongs to the second blast. A size of
  // exactly 2 also rules out one blast hurting the NPC twice.
  ASSERT_EQ(hits().size(), 2u);
  EXPECT_EQ(hits()[1].victim, between);
  EXPECT_TRUE(hits()[1].isPlayer) << "the chain stays on the account of whoever started it";
}

TEST_F(ExplosivesTest, DeadNpcsAreNotHurtByBlasts) {
  AI* corpse = MakeNpc("Corpse", {1, 0, 0});
  Frames(1);
  // Only the AI component is switched off. Its object stays active one unit from the mine, so a
  // blast has to look at the AI's state to pass it over.
  corpse->SetEnabled(false);
  auto* mine = Thing<MineExplosion>(Make("Mine"), {0, 0.1f, 0}, {0.4f, 0.2f, 0.4f});
  Frames(1);
  // One point of damage is enough to set off a mine with its default settings.
  mine->ApplyDamage(1);
  EXPECT_TRUE(mine->exploded);
  EXPECT_TRUE(hits().empty());
}

TEST_F(ExplosivesTest, GrenadeGoesOffWhenItsFuseIsSpent) {
  GameObject* g = Make("Grenade");
  // The object stays inactive while it is put together, so the grenade first becomes active with
  // its place and collider set.
  g->SetActive(false);
  auto* grenade = Thing<GrenadeObject>(g, {0, 0.2f, 0}, Vec3(0.1f));
  g->SetActive(true);
  // The fuse is set after activation, so the grenade must read it while it runs and not keep a
  // copy taken when it woke. At 1.3 s it is still whole, at 1.7 s it has gone off.
  grenade->fuseTimeAmt = 1.5f;  // written by the weapon after the throw
  AI* npc = MakeNpc("Npc", {3, 0, 0});
  Advance(1.3);
  EXPECT_FALSE(grenade->exploded);
  EXPECT_TRUE(hits().empty());
  Advance(0.4);
  EXPECT_TRUE(grenade->exploded);
  ASSERT_NE(HitOf(npc), nullptr);
  EXPECT_TRUE(HitOf(npc)->isPlayer);
}

TEST_F(ExplosivesTest, FruitFallsWhenShot) {
  GameObject* apple = Make("Apple");
  apple->transform()->SetPosition({0, 4, 0});
  apple->AddComponent<BoxCollider>()->size = Vec3(0.1f);
  Rigidbody* rb = apple->AddComponent<Rigidbody>();
  // A kinematic body ignores gravity, which keeps the fruit on its branch until the shot.
  rb->isKinematic = true;
  AppleFall* fall = apple->AddComponent<AppleFall>();
  Advance(0.5);
  EXPECT_NEAR(apple->transform()->position().y, 4, 1e-4);
  fall->ApplyDamage(10);
  Advance(0.5);
  // With gravity near 9.81, half a second of free fall covers about 1.2 units, from 4 to roughly
  // 2.8.
  EXPECT_LT(apple->transform()->position().y, 3.0f);
}

// The arrow strikes a body part, hurts its NPC on the player's account and
// sticks in it.
TEST_F(ExplosivesTest, AnArrowSticksInTheNpcItHurts) {
  AI* npc = MakeNpc("Target", {0, 0, 8});
  GameObject* a = Make("Arrow");
  a->SetActive(false);
  a->transform()->SetPosition({0, 1.2f, 0});
  a->AddComponent<BoxCollider>()->size = {0.05f, 0.05f, 0.6f};
  Rigidbody* rb = a->AddComponent<Rigidbody>();
  // Without gravity the arrow keeps its height of 1.2 for the whole flight.
  rb->useGravity = false;
  ArrowObject* arrow = a->AddComponent<ArrowObject>();
  a->SetActive(true);
  arrow->InitializeProjectile();
  // The extra damage and the velocity are set after InitializeProjectile, so nothing it sets up
  // can overwrite them.
  arrow->damageAddAmt = 15;
  rb->velocity = {0, 0, 30};
  // At 30 units a second the 8 units take under 0.3 s. The rest of the second gives a stuck arrow
  // time to hit again, which the last check rules out.
  Advance(1.0);
  ASSERT_TRUE(arrow->hit);
  const RecordedHit* h = HitOf(npc);
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->damage, arrow->damage + 15);
  EXPECT_TRUE(h->isPlayer);
  EXPECT_EQ(h->part, "TargetBody");
  // Kinematic and parented to the struck part, the arrow is no longer moved by physics and follows
  // that part.
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_EQ(a->transform()->parent(), npc->transform()->Find("TargetBody"));
  EXPECT_EQ(hits().size(), 1u) << "one hit per arrow";
}

TEST_F(ExplosivesTest, DroppedGunDisappearsAfterItsStayTime) {
  GameObject* gun = Make("Gun");
  WeaponPickup* pickup = gun->AddComponent<WeaponPickup>();
  Ref<GameObject> ref = gun;
  pickup->StartDestroyWeapon(2);
  Advance(1.9);
  EXPECT_TRUE(ref.Get());
  Advance(0.2);
  EXPECT_FALSE(ref.Get());
}

TEST_F(ExplosivesTest, SpawnerKeepsAtMostMaxActiveAndStopsAtItsTotal) {
  GameObject* s = Make("Spawner");
  // The limits below are set while the spawner is inactive, so it does not begin with its
  // defaults.
  s->SetActive(false);
  NPCSpawner* spawner = s->AddComponent<NPCSpawner>();
  // The prefab is built in memory: its root is parsed from the text here.
  auto templ = std::make_shared<Prefab>();
  templ->file = "spawned_npc.json";
  templ->root = Json::parse(R"({"name": "Npc", "components": [{"type": "NavAgent"}, {"type": "AI"}],
                                "children": [{"name": "Body", "layer": 13, "components": [{"type": "BoxCollider"}]}]})");
  spawner->NPCPrefabs = {templ};
  spawner->maxActive = 2;
  spawner->totalToSpawn = 3;
  spawner->spawnDelay = 1;
  spawner->huntPlayerOnSpawn = false;
  s->SetActive(true);
  // Five seconds at a delay of 1 would be enough for all three NPCs, so a count of 2 shows that
  // maxActive holds the third back.
  Advance(5);
  EXPECT_EQ(spawner->aliveCount(), 2);
  AI* first = spawner->spawnedNpcs[0];
  first->SetEnabled(false);  // dead
  // Taking the dead NPC off the list frees a place. The third spawn fills it and uses up the
  // total, so two are alive again and no fourth comes.
  spawner->UnregisterSpawnedNPC(first);
  Advance(5);
  EXPECT_EQ(spawner->totalSpawned, 3);
  EXPECT_EQ(spawner->aliveCount(), 2);
  for (const Ref<AI>& r : spawner->spawnedNpcs) EXPECT_TRUE(r->spawned);
}

}  // namespace
}  // namespace sniper::test
