// Trigger and collision events, and the rules that keep colliders apart or not.
#include <gtest/gtest.h>

#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

// Writes every contact it is told about as "Enter:Other" etc.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  std::function<void(const std::string&, Collider*)> onEvent;

  void OnTriggerEnter(Collider* c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(Collider* c) override { stays++; }
  void OnTriggerExit(Collider* c) override { Add("TriggerExit", c); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Add("CollisionEnter", c.collider.Get());
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider.Get()); }
  int stays = 0;

 private:
  void Add(const std::string& what, Collider* c) {
    lines.push_back(what + ":" + (c ? c->gameObject()->name() : std::string("null")));
    if (onEvent) onEvent(what, c);
  }
};

class Contacts : public EngineFixture {};

TEST_F(Contacts, ABodyPassingThroughATriggerEntersOnceAndExitsOnce) {
  BoxCollider* gate = MakeBox("Gate", {0, 0, 0}, {2, 1, 2});
  gate->isTrigger = true;
  auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
  SphereCollider* ball = MakeSphere("Ball", {0, 3, 0}, 0.25f);
  auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {0, -4, 0};
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();

  Advance(2.0);
  EXPECT_EQ(gateLog->lines, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
  // Inside for about (1 m + 0.5 m) / 4 m/s = 0.375 s at 50 steps a second.
  EXPECT_GE(gateLog->stays, 15);
  EXPECT_LE(gateLog->stays, 22);
  EXPECT_LT(ball->transform()->position().y, -3.0f);  // a trigger never blocks
}

TEST_F(Contacts, CollisionsReachTheColliderAndItsBodyWithCopiedContactData) {
  BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
  // The body sits on the root, its only collider on a child.
  GameObject* crate = Make("Crate");
  crate->transform()->SetPosition({0, 2, 0});
  auto* rb = crate->AddComponent<Rigidbody>();
  auto* crateLog = crate->AddComponent<ContactLog>();
  GameObject* shell = Make("Shell");
  shell->transform()->SetParent(crate->transform(), false);
  shell->AddComponent<BoxCollider>();
  auto* shellLog = shell->AddComponent<ContactLog>();

  Advance(1.5);
  ASSERT_EQ(groundLog->lines, std::vector<std::string>{"CollisionEnter:Shell"});
  ASSERT_EQ(shellLog->lines, std::vector<std::string>{"CollisionEnter:Ground"});
  ASSERT_EQ(crateLog->lines, std::vector<std::string>{"CollisionEnter:Ground"});
  const Collision& c = crateLog->collisions[0];
  EXPECT_EQ(c.gameObject.Get(), ground->gameObject());
  EXPECT_EQ(c.rigidbody.Get(), nullptr);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the crate
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  // Fell 1.5 m: about sqrt(2 g h) = 5.4 m/s when it struck.
  EXPECT_NEAR(glm::length(c.relativeVelocity), 5.4f, 0.4f);
  EXPECT_GT(c.relativeVelocity.y, 0.0f);  // the ground comes up at the crate
  const Collision& g = groundLog->collisions[0];
  EXPECT_EQ(g.rigidbody.Get(), rb);
  EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);  // resting on the ground

  // Lifting it off ends the contact.
  rb->isKinematic = true;
  crate->transform()->SetPosition({0, 5, 0});
  Advance(0.1);
  EXPECT_EQ(groundLog->lines.back(), "CollisionExit:Shell");
}

// Two boxes fall on the same ground: one may pass, the other must land.
struct PassCase {
  const char* name;
  int fallerLayer, groundLayer;
  bool ignorePair;   // Physics::IgnoreCollision between the faller and the ground
  bool ignoreLayers; // Physics::IgnoreLayerCollision between layers 8 and 9
  bool fallsThrough;
};

class PassThrough : public Contacts, public testing::WithParamInterface<PassCase> {};

TEST_P(PassThrough, IgnoredPairsAndLayersFallThroughTheGround) {
  const PassCase& p = GetParam();
  if (p.ignoreLayers) Physics::IgnoreLayerCollision(8, 9);
  BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, p.groundLayer);
  Rigidbody* faller = MakeFallingBox("Faller", {-2, 1, 0});
  faller->gameObject()->SetLayer(p.fallerLayer);
  Rigidbody* lander = MakeFallingBox("Lander", {2, 1, 0});
  Frames(1);
  if (p.ignorePair) Physics::IgnoreCollision(faller->GetComponent<Collider>(), ground, true);
  EXPECT_EQ(Physics::GetIgnoreCollision(ground, faller->GetComponent<Collider>()), p.ignorePair);
  EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), p.ignoreLayers);

  Advance(2.0);
  EXPECT_NEAR(lander->transform()->position().y, 0.5f, 0.02f);
  if (p.fallsThrough) {
    EXPECT_LT(faller->transform()->position().y, -5.0f);
  } else {
    EXPECT_NEAR(faller->transform()->position().y, 0.5f, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, PassThrough,
                         testing::Values(PassCase{"plain", 0, 0, false, false, false},
                                         PassCase{"ignoredPair", 0, 0, true, false, true},
                                         PassCase{"ignoredLayers", 8, 9, false, true, true},
                                         PassCase{"otherLayer", 8, 10, false, true, false},
                                         PassCase{"sameLayerIgnored", 9, 9, false, true, false}),
                         [](const testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

TEST_F(Contacts, IgnoringAPairEndsItsContactAndResumingStartsItAgain) {
  // Neither moves: only the pair rules change.
  BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  auto* log = zone->gameObject()->AddComponent<ContactLog>();
  Rigidbody* guard = MakeFallingBox("Guard", {0, 0, 0});
  guard->isKinematic = true;
  Collider* guardCollider = guard->GetComponent<Collider>();
  Advance(0.1);
  Physics::IgnoreCollision(zone, guardCollider);
  Advance(0.1);
  Physics::IgnoreCollision(zone, guardCollider, false);
  Advance(0.1);
  EXPECT_EQ(log->lines,
            (std::vector<std::string>{"TriggerEnter:Guard", "TriggerExit:Guard", "TriggerEnter:Guard"}));
}

TEST_F(Contacts, AWorldOfOnlyPlacedBodiesStillReportsTriggersAndThenSimulatesANewBody) {
  // Nothing simulated: a kinematic guard walks through a zone.
  BoxCollider* zone = MakeBox("Zone", {0, 1, 3}, {2, 2, 2});
  zone->isTrigger = true;
  auto* log = zone->gameObject()->AddComponent<ContactLog>();
  Rigidbody* guard = MakeFallingBox("Guard", {0, 1, 0}, 0.5f);
  guard->isKinematic = true;
  BoxCollider* deck = MakeBox("Deck", {8, 0, 0}, {3, 0.2f, 3});
  deck->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
  for (int i = 0; i < 60; ++i) {
    guard->transform()->SetPosition({0, 1, i * 0.1f});
    deck->transform()->SetPosition({8, i * 0.02f, 0});  // rises to 1.18 m
    Frames(1);
  }
  EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter:Guard", "TriggerExit:Guard"}));

  // A crate dropped on the deck lands where the deck is now.
  Rigidbody* crate = MakeFallingBox("Crate", {8, 3, 0}, 0.4f);
  auto* crateLog = crate->gameObject()->AddComponent<ContactLog>();
  Advance(1.5);
  EXPECT_EQ(crateLog->lines, std::vector<std::string>{"CollisionEnter:Deck"});
  EXPECT_NEAR(crate->transform()->position().y, 1.18f + 0.1f + 0.2f, 0.03f);
}

TEST_F(Contacts, HandlersMayDestroyAnythingInvolved) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // Four boxes land in the same step. Whichever is told first destroys the
  // next box at once, and itself and the ground at the end of the frame.
  std::vector<Ref<GameObject>> boxes;
  for (int i = 0; i < 4; ++i) boxes.emplace_back(MakeFallingBox("Box" + std::to_string(i), {i * 1.5f, 1, 0})->gameObject());
  int calls = 0;
  int first = -1;
  for (int i = 0; i < 4; ++i) {
    auto* log = boxes[static_cast<size_t>(i)]->AddComponent<ContactLog>();
    log->onEvent = [&, i](const std::string& what, Collider* other) {
      ++calls;
      if (first >= 0) return;
      first = i;
      Object::DestroyImmediate(boxes[static_cast<size_t>((i + 1) % 4)].Get());
      Object::Destroy(boxes[static_cast<size_t>(i)].Get());
      Object::Destroy(other->gameObject());
    };
  }
  Advance(1.5);
  // Only the first was told: the others' events name a destroyed object.
  EXPECT_EQ(calls, 1);
  ASSERT_GE(first, 0);
  EXPECT_EQ(boxes[static_cast<size_t>(first)].Get(), nullptr);
  EXPECT_EQ(boxes[static_cast<size_t>((first + 1) % 4)].Get(), nullptr);
  EXPECT_FALSE(Physics::Raycast({-5, 0.2f, 0}, {1, 0, 0}, 20, Physics::AllLayers));
  for (int k = 2; k < 4; ++k) {
    GameObject* survivor = boxes[static_cast<size_t>((first + k) % 4)].Get();
    ASSERT_NE(survivor, nullptr);
    EXPECT_LT(survivor->transform()->position().y, -1.0f);  // the ground went away under it
  }
}

TEST_F(Contacts, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  struct Throws : Behaviour {
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
  };
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* box = MakeFallingBox("Box", {0, 1, 0});
  box->gameObject()->AddComponent<Throws>();
  auto* log = box->gameObject()->AddComponent<ContactLog>();
  Advance(1.0);
  EXPECT_EQ(log->lines, std::vector<std::string>{"CollisionEnter:Ground"});
  EXPECT_TRUE(log->lines.size() == 1 && this->log->ContainsSubstring("boom"));
}

}  // namespace
}  // namespace sniper::test
