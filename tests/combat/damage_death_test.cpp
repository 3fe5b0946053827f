// Deaths as the character templates carry them out: the ragdoll that falls,
// the replacement body pushed away from the shooter, the dropped gun, corpse
// removal, and the framework's registries.
#include "platform/audio/AudioClip.h"
#include <map>

#include "platform/ballistics/BulletTimeTarget.h"
#include "platform/core/Assets.h"
#include "platform/core/Prefab.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NPCSpawner.h"
#include "platform/fps/WeaponPickup.h"
#include "platform/render/Outline.h"
#include "tests/combat/damage_fixture.h"

namespace sniper::test {
namespace {

// Adds to the damage fixture a floor and a loader for the character templates, so that deaths run
// with the real body parts and physics. The tests share a pattern: spawn, let at least one frame
// pass, deal a lethal hit, then advance time and look at what is left.
class DeathTest : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    GameObject* ground = Make("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. The height checks on
    // fallen bodies count on that.
    ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  }
  // Returns null after recording a failure when the template cannot be loaded. A helper that
  // returns a value cannot use ASSERT, so the caller has to stop the test itself if it needs the
  // object.
  GameObject* Spawn(const std::string& templ, Vec3 at = {0, 0, 10}) {
    std::string error;
    auto prefab = Assets::Load<Prefab>("prefabs/characters/" + templ + ".json", &error);
    EXPECT_TRUE(prefab) << error;
    if (!prefab) return nullptr;
    return Instantiate(prefab, at, Quaternion::Identity());
  }
  // World height of a named part. The part must exist under the root, because the result of Find
  // is used directly.
  static float Y(GameObject* root, const char* part) { return root->transform()->Find(part)->position().y; }
};

TEST_F(DeathTest, TemplatesLoadWithTheirBodyParts) {
  // Keeps the spawned instances by template name, so the checks after the loop can return to two
  // of them.
  std::map<std::string, GameObject*> made;
  for (const char* name : {"Soldier", "FriendlySoldier", "SoldierSimple"}) {
    SCOPED_TRACE(name);
    GameObject* npc = Spawn(name);
    ASSERT_NE(npc, nullptr);
    made[name] = npc;
    CharacterDamage* cd = npc->GetComponent<CharacterDamage>();
    ASSERT_NE(cd, nullptr);
    AI* ai = npc->GetComponent<AI>();
    ASSERT_EQ(cd->AIComponent.Get(), ai);
    for (LocationDamage* part : npc->GetComponentsInChildren<LocationDamage>()) {
      EXPECT_EQ(part->gameObject()->layer(), 13) << part->name();
      EXPECT_EQ(part->AIComponent.Get(), ai) << part->name();
      EXPECT_NE(part->GetComponent<BulletTimeTarget>(), nullptr) << "the ballistic bullet can aim at " << part->name();
      EXPECT_EQ(part->RootObject.Get(), npc);
    }
  }
  GameObject* soldier = made["Soldier"];
  std::vector<LocationDamage*> parts = soldier->GetComponentsInChildren<LocationDamage>();
  EXPECT_GE(parts.size(), 10u);
  int heads = 0;
  for (LocationDamage* p : parts) {
    if (p->isHead) {
      ++heads;
      EXPECT_GT(p->damageMultiplier, 1.0f);
    }
    // Limbs are recognised by "Arm" or "Leg" in the object's name. They must weaken a hit, while
    // the head must strengthen it.
    if (p->name().find("Arm") != std::string::npos || p->name().find("Leg") != std::string::npos) {
      EXPECT_LT(p->damageMultiplier, 1.0f) << p->name();
    }
  }
  EXPECT_EQ(heads, 1);
  // Later tests look the chest up by this name and shoot it, so renaming it in the template would
  // break them.
  EXPECT_NE(soldier->transform()->Find("Chest"), nullptr);
  EXPECT_TRUE(made["FriendlySoldier"]->GetComponent<CharacterDamage>()->isFriendly);
}

TEST_F(DeathTest, TheRagdollStaysUpWhileAliveAndFallsWhenKilled) {
  GameObject* npc = Spawn("Soldier");
  ASSERT_NE(npc, nullptr);
  CharacterDamage* cd = npc->GetComponent<CharacterDamage>();
  npc->GetComponent<AI>()->walkOnPatrol = false;
  Advance(1.0);
  // A second is ample time for a loose body to drop far beyond the 0.05 tolerance, so an unchanged
  // height shows that nothing is falling yet.
  EXPECT_NEAR(Y(npc, "Head"), 1.66f, 0.05f) << "kinematic while alive";
  for (Rigidbody* b : npc->GetComponentsInChildren<Rigidbody>()) EXPECT_TRUE(b->isKinematic);
  Outline* outline = npc->GetComponent<Outline>();
  ASSERT_NE(outline, nullptr) << "an enemy is marked for the outline effect";
  EXPECT_TRUE(outline->enabled());

  // No bullet-time manager is created here, so the lethal shot is not handed to an action camera
  // and kills within this call.
  Shoot(npc->transform()->Find("Chest")->gameObject()->GetComponent<LocationDamage>(), 150);
  ASSERT_FLOAT_EQ(cd->hitPoints, 0);
  EXPECT_TRUE(cd->ragdollActive);
  EXPECT_FALSE(outline->enabled()) << "the dead keep their outline";
  // The ragdoll flag is checked straight after the hit, but the rigid bodies only once a frame has
  // passed.
  Frames(1);
  for (Rigidbody* b : npc->GetComponentsInChildren<Rigidbody>()) EXPECT_FALSE(b->isKinematic) << b->name();
  // Three seconds let the body settle. The head must go from about 1.66 to between -0.1 and 0.7,
  // around a floor whose top is at 0.
  Advance(3.0);
  EXPECT_LT(Y(npc, "Head"), 0.7f) << "the body lies on the ground";
  EXPECT_GT(Y(npc, "Head"), -0.1f) << "and does not fall through it";

  // The rifle left the hands as a pick-up.
  EXPECT_FALSE(npc->transform()->Find("Gun")->gameObject()->activeSelf());
  GameObject* rifle = cd->gunInst;
  ASSERT_NE(rifle, nullptr);
  EXPECT_NE(rifle->GetComponent<WeaponPickup>(), nullptr);
}

// The two stay times differ so that each removal can be seen alone. At about 2.5 s the gun (2 s)
// is gone and the corpse (4 s) remains; at about 4.5 s the corpse is gone too.
TEST_F(DeathTest, ACorpseIsRemovedAfterItsStayTimeAndTheDroppedGunAfterItsOwn) {
  GameObject* npc = Spawn("Soldier");
  CharacterDamage* cd = npc->GetComponent<CharacterDamage>();
  cd->bodyStayTime = 4;
  cd->gunStayTime = 2;
  Frames(1);
  Shoot(npc->transform()->Find("Chest")->gameObject()->GetComponent<LocationDamage>(), 150);
  Frames(2);
  // The references turn null when their objects are destroyed, which lets the test ask about them
  // afterwards without touching a dead pointer.
  Ref<GameObject> corpse = npc;
  Ref<GameObject> rifle = cd->gunInst;
  ASSERT_TRUE(rifle.Get());
  Advance(2.5);
  EXPECT_FALSE(rifle.Get());
  EXPECT_TRUE(corpse.Get());
  Advance(2.0);
  EXPECT_FALSE(corpse.Get());
}

// The corpse timer must not run on a living NPC, whatever the template says.
TEST_F(DeathTest, ALivingNpcIsNeverRemoved) {
  // The callback sets the NPC up with a removal component already attached and a 5 s stay time,
  // while the character itself has removal switched off.
  Npc npc = MakeNpc("Enemy", {0, 0, 10}, {{"Chest", 1, false, {0, 1.2f, 0}}, {"Leg", 0.5f, false, {0, 0.5f, 0}}}, 100, false, [](Npc& n) {
    n.root->AddComponent<RemoveBody>()->bodyStayTime = 5;
    n.cd->removeBody = false;
  });
  Ref<GameObject> alive = npc.root;
  // Twice the component's 5 s, so a timer that ran during life would have removed the NPC by now.
  Advance(10);
  EXPECT_TRUE(alive.Get());
  // Both fields are set before the lethal shot. The checks then fall on either side of the 3 s:
  // still there at 2 s, gone at 3.5 s.
  npc.cd->removeBody = true;
  npc.cd->bodyStayTime = 3;
  Shoot(npc.Part("Chest"), 200);
  Advance(2);
  EXPECT_TRUE(alive.Get());
  Advance(1.5);
  EXPECT_FALSE(alive.Get()) << "removed once dead, after its stay time";
}

TEST_F(DeathTest, ASingleBodyDiesByItsReplacementPushedAwayFromTheShooter) {
  struct Row {
    const char* what;
    Vec3 dir;
  };
  // Straight down the z axis the sphere cast is skipped and the chest is
  // pushed; with any sideways part the body the cast meets is pushed along it.
  const Row rows[] = {{"straight", {0, 0, 1}}, {"sideways", Vector3::Normalized(Vec3(0.02f, 0, 1))}};
  // Each row gets its own lane, 5 units further along x, so the first row's replacement body is
  // not in the way of the second shot.
  float x = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GameObject* npc = Spawn("SoldierSimple", {x, 0, 10});
    Ref<GameObject> old = npc;
    CharacterDamage* cd = npc->GetComponent<CharacterDamage>();
    Frames(1);
    LocationDamage* body = npc->transform()->Find("Body")->gameObject()->GetComponent<LocationDamage>();
    Vec3 from{x, 1.4f, 0};
    body->ApplyDamage(body->transform(), 150, r.dir, from, shooter(), true, false);
    ASSERT_FLOAT_EQ(cd->hitPoints, 0);
    // Read before the next frame, because the NPC that owns this component is destroyed by then.
    // Only the replacement's transform may be used after that.
    Transform* dead = cd->dead;
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->position(), Vec3(x, 0, 10)) << "the replacement takes the NPC's place";
    Frames(1);
    EXPECT_FALSE(old.Get()) << "the NPC object is gone";
    Frames(2);
    // Takes the highest forward speed among the bodies, since the push need not reach all of them.
    // Starting from 0 ignores any that move back towards the shooter.
    float push = 0;
    for (Rigidbody* b : dead->gameObject()->GetComponentsInChildren<Rigidbody>()) push = std::max(push, b->velocity.z);
    EXPECT_GT(push, 0.2f) << "some body flies away from the shooter";
    x += 5;
  }
}

// An NPC that dies without a replacement body stays where it fell; it must
// no longer act nor shoot.
TEST_F(DeathTest, ASingleBodyDeathTurnsTheAiAndItsGunOff) {
  GameObject* npc = Spawn("SoldierSimple", {0, 0, 10});
  CharacterDamage* cd = npc->GetComponent<CharacterDamage>();
  // Cleared before the hit, so that the death finds no replacement to put in the NPC's place.
  cd->deadReplacement = nullptr;
  Frames(1);
  AI* ai = npc->GetComponent<AI>();
  ASSERT_NE(ai, nullptr);
  NPCAttack* attack = ai->NPCAttackComponent;
  ASSERT_NE(attack, nullptr);
  // Both components must be on beforehand, otherwise finding them off after the death would prove
  // nothing.
  ASSERT_TRUE(ai->enabled());
  ASSERT_TRUE(attack->enabled());
  LocationDamage* body = npc->transform()->Find("Body")->gameObject()->GetComponent<LocationDamage>();
  body->ApplyDamage(body->transform(), 150, {0, 0, 1}, {0, 1.4f, 0}, shooter(), true, false);
  ASSERT_FLOAT_EQ(cd->hitPoints, 0);
  Frames(2);
  ASSERT_TRUE(npc->activeInHierarchy()) << "no replacement: the body stays";
  EXPECT_FALSE(ai->enabled());
  EXPECT_FALSE(attack->enabled());
}

TEST_F(DeathTest, CopyTransformsMatchesChildrenByName) {
  // Builds a hierarchy from parent and child names. Edges must list a parent before its children,
  // since each parent is looked up in the tree built so far. Children are attached without keeping
  // their world position, so their local values stay as they were.
  auto tree = [&](const char* root, std::vector<std::pair<const char*, const char*>> edges) {
    GameObject* r = Make(root);
    for (auto [parent, child] : edges) {
      GameObject* c = Make(child);
      Transform* p = std::string(parent) == root ? r->transform() : r->transform()->FindDeep(parent);
      c->transform()->SetParent(p, false);
    }
    return r;
  };
  // The trees share Hips and Chest, and each has one child the other lacks, which covers both
  // matched and unmatched names.
  GameObject* src = tree("Src", {{"Src", "Hips"}, {"Hips", "Chest"}, {"Src", "OnlyInSrc"}});
  GameObject* dst = tree("Dst", {{"Dst", "Hips"}, {"Hips", "Chest"}, {"Dst", "OnlyInDst"}});
  src->transform()->SetPosition({1, 2, 3});
  src->transform()->FindDeep("Hips")->SetLocalPosition({0, 1, 0});
  src->transform()->FindDeep("Chest")->SetLocalEulerAngles({0, 90, 0});
  dst->transform()->FindDeep("OnlyInDst")->SetLocalPosition({5, 5, 5});

  CharacterDamage::CopyTransformsRecurse(src->transform(), dst->transform());
  EXPECT_EQ(dst->transform()->position(), Vec3(1, 2, 3));
  // The root's (1, 2, 3) plus the copied local offset (0, 1, 0) gives (1, 3, 3).
  EXPECT_EQ(dst->transform()->FindDeep("Hips")->position(), Vec3(1, 3, 3));
  // Compares the angle between the rotations, which tolerates rounding.
  EXPECT_LT(Quaternion::Angle(dst->transform()->FindDeep("Chest")->rotation(),
                              src->transform()->FindDeep("Chest")->rotation()),
            0.01f);
  // Its own local offset (5, 5, 5) survives, and the moved root (1, 2, 3) carries it to (6, 7, 8).
  EXPECT_EQ(dst->transform()->FindDeep("OnlyInDst")->position(), Vec3(6, 7, 8)) << "kept, moved with its parent";
}

TEST_F(DeathTest, DeadNpcsLeaveTheRegistryAndTheirSpawner) {
  GameObject* regObj = Make("Registry");
  NPCRegistry* registry = regObj->AddComponent<NPCRegistry>();
  GameObject* spawnerObj = Make("Spawner");
  // The spawner's object stays inactive until its fields are filled in, so it does not begin work
  // with default settings.
  spawnerObj->SetActive(false);
  NPCSpawner* spawner = spawnerObj->AddComponent<NPCSpawner>();
  spawner->NPCPrefabs = {Assets::Load<Prefab>("prefabs/characters/Soldier.json")};
  spawner->maxActive = 1;
  spawner->spawnDelay = 1;
  spawner->huntPlayerOnSpawn = false;
  spawnerObj->SetActive(true);
  Frames(2);
  ASSERT_EQ(spawner->aliveCount(), 1);
  AI* first = spawner->spawnedNpcs[0];
  EXPECT_TRUE(first->spawned);
  EXPECT_TRUE(registry->Contains(first));
  // Twice the spawn delay, so it is the limit of one living NPC that holds back the second, not
  // the clock.
  Advance(2);
  EXPECT_EQ(spawner->totalSpawned, 1) << "no second NPC while the first lives";

  Shoot(first->transform()->Find("Chest")->gameObject()->GetComponent<LocationDamage>(), 150);
  // Checked with no frame in between: the registry and the spawner's count must drop as part of
  // the kill itself.
  EXPECT_FALSE(registry->Contains(first));
  EXPECT_EQ(spawner->aliveCount(), 0);
  // Longer than the 1 s spawn delay, so the spawner has time to fill the place. The total counts
  // spawns, so it rises to 2 although only one lives.
  Advance(1.5);
  EXPECT_EQ(spawner->totalSpawned, 2) << "the freed place is filled";
}

}  // namespace
}  // namespace sniper::test
