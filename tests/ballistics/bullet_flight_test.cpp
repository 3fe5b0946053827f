// The ballistic bullet: where it goes, in which time, and what it reports.
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "tests/ballistics/ballistics_fixture.h"

namespace sniper::test {
namespace {

// One row of the flight table. The two scales multiply gravity and wind, and name becomes the
// suffix of the generated test name, so it must be unique and hold only letters, digits or
// underscores.
struct FlightCase {
  const char* name;
  float gravityScale;
  float windScale;
  Vec3 wind;
};

class FlightTest : public BallisticsTest, public ::testing::WithParamInterface<FlightCase> {};

// Drop and wind move the impact; the prediction at the shot is where it lands.
TEST_P(FlightTest, StrikesWherePredictedWithDropAndWind) {
  const FlightCase c = GetParam();
  props->gravityScale = c.gravityScale;
  props->windScale = c.windScale;
  // Copied by value into the source's lambda, so the source keeps no reference to this test's
  // locals. It is added before the shot because the prediction read from the bullet must already
  // include the wind.
  const Vec3 wind = c.wind;
  GameObject* windOwner = Make("Wind");
  BallisticsSystem::Get().AddWindSource(windOwner, [wind] { return wind; });
  // One unit thick around z = 120, so its near face is at 119.5. The 40-unit width and height
  // leave room for drop and drift.
  Box("Wall", {0, 0, 120}, {40, 40, 1}, false);

  BallisticBullet* b = Fire(Muzzle({0, 0, 0}, {0, 0, 100}));
  ASSERT_NE(b, nullptr);
  // Copied before any frame runs, so the comparison after the strike does not need the bullet to
  // be still alive.
  const Vec3 predicted = b->predictedPoint;
  FlyUntilStruck(b);
  ASSERT_EQ(rec.hits.size(), 1u);
  const Vec3 p = rec.hits[0].endPoint;
  EXPECT_NEAR(glm::length(p - predicted), 0.0f, 1e-3f);

  const float t = 119.5f / props->speed;  // seconds to the wall's face
  // The drop grows linearly with the scale: heavyDrop expects 4 * 4.905 * t^2. At scale 0 the
  // relative tolerance vanishes and only 1e-4 is left.
  const float drop = 0.5f * 9.81f * c.gravityScale * t * t;
  EXPECT_NEAR(-p.y, drop, 0.1f * drop + 1e-4f) << "drop of g t^2 / 2";
  // For halfWind the drift is -6 * 0.5 * t = -3t; fabs keeps the tolerance positive when the wind
  // blows towards negative x.
  EXPECT_NEAR(p.x, wind.x * c.windScale * t, 0.02f * std::fabs(wind.x * c.windScale * t) + 1e-4f)
      << "carried by the wind for the whole flight";
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightTest,
                         ::testing::Values(FlightCase{"straight", 0.0f, 1.0f, {0, 0, 0}},
                                           FlightCase{"drop", 1.0f, 1.0f, {0, 0, 0}},
                                           FlightCase{"heavyDrop", 4.0f, 1.0f, {0, 0, 0}},
                                           FlightCase{"wind", 0.0f, 1.0f, {6, 0, 0}},
                                           FlightCase{"halfWind", 1.0f, 0.5f, {-6, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallisticsTest, FliesInGameTime) {
  props->gravityScale = 0;
  Transform* muzzle = Muzzle({0, 0, 0}, {0, 0, 1});
  Time::SetTimeScale(0.5f);
  BallisticBullet* b = Fire(muzzle);
  // Kept out of the measurement, which starts from the distance already travelled after this tick.
  Frames(1);  // the bullet's first tick
  const float before = b->travelled;
  Frames(12);
  // Twelve frames of 1/60 s at half scale are 0.1 s of game time, so a tenth of the speed is
  // expected.
  EXPECT_NEAR(b->travelled - before, props->speed * 0.5f * 12.0f / 60.0f, 0.5f);
  Time::SetTimeScale(0.0f);
  const float held = b->travelled;
  Frames(10);
  EXPECT_EQ(b->travelled, held) << "time scale 0 holds the bullet";
  Time::SetTimeScale(1.0f);
}

// Marked targets start bullet time; any surface reports the hit.
TEST_F(BallisticsTest, EventsForAMarkedTargetAndForAPlainWall) {
  struct Case {
    bool marked;
    std::vector<std::string> events;
    BulletHitType type;
  };
  for (const Case& c : {Case{true, {"started", "hit", "ended"}, BulletHitType::Target},
                        Case{false, {"hit"}, BulletHitType::Surface}}) {
    SCOPED_TRACE(c.marked ? "marked" : "plain");
    // The recorder accumulates, so each row starts from an empty log.
    rec = {};
    GameObject* box = Box("Box", {0, 1, 40}, {1, 1, 1}, c.marked);
    const Vec3 muzzle{0, 1, 0};
    BallisticBullet* b = Fire(Muzzle(muzzle, {0, 1, 40}));
    FlyUntilStruck(b);
    // Leaves time for the end event after the strike, and for an unwanted extra event to show in
    // the plain row.
    Frames(2);
    EXPECT_EQ(rec.events, c.events);
    ASSERT_EQ(rec.hits.size(), 1u);
    const BulletHitPoint& h = rec.hits[0];
    EXPECT_EQ(h.hitType, c.type);
    EXPECT_EQ(h.hitTransform.Get(), box->transform());
    // The box is 1 deep around z = 40, so the bullet meets its face at 39.5.
    EXPECT_NEAR(h.endPoint.z, 39.5f, 0.01f);
    EXPECT_NEAR(glm::length(h.direction), 1.0f, 1e-4f);
    EXPECT_LT(glm::dot(h.normal, h.direction), -0.9f) << "the normal faces the bullet";
    if (c.marked) {
      EXPECT_EQ(rec.startedTarget, box->transform());
      ASSERT_GE(rec.startedPath.size(), 2u);
      EXPECT_NEAR(glm::length(rec.startedPath.front() - muzzle), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::length(rec.startedPath.back() - h.endPoint), 0.0f, 1e-3f);
      EXPECT_NEAR(rec.startedDistance, 39.5f, 0.01f);
    }
    EXPECT_EQ(BallisticsSystem::Get().bulletTimeBullet(), nullptr) << "bullet time is free again";
    // Removed at once, because the next row puts its own box in the same place.
    Object::DestroyImmediate(box);
  }
}

TEST_F(BallisticsTest, ABulletFiredDuringBulletTimeFliesPlain) {
  Box("Target", {0, 1, 30}, {2, 2, 1}, true);
  Transform* muzzle = Muzzle({0, 1, 0}, {0, 1, 30});
  BallisticBullet* first = Fire(muzzle);
  // Fired before any frame runs, while the first bullet still holds bullet time.
  BallisticBullet* second = Fire(muzzle);
  EXPECT_TRUE(first->isBulletTime);
  EXPECT_FALSE(second->isBulletTime);
  Frames(30);
  EXPECT_EQ(rec.Count("started"), 1);
  EXPECT_EQ(rec.Count("hit"), 2) << "the second bullet still strikes";
  EXPECT_EQ(rec.Count("ended"), 1);
  BallisticBullet* third = Fire(muzzle);
  EXPECT_TRUE(third->isBulletTime) << "after the end a new bullet runs bullet time";
}

TEST_F(BallisticsTest, ABulletDestroyedInFlightStillEndsBulletTime) {
  props->gravityScale = 0;
  // Far enough away that the bullet is still flying after the two frames below.
  Box("Target", {0, 1, 300}, {2, 2, 1}, true);
  BallisticBullet* b = Fire(Muzzle({0, 1, 0}, {0, 1, 300}));
  Frames(2);
  ASSERT_EQ(rec.Count("started"), 1);
  // The removal is carried out in the next frame, so one must run before the events are read. No
  // hit may appear between start and end.
  Object::Destroy(b->gameObject());
  Frames(1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"started", "ended"}));
  EXPECT_EQ(BallisticsSystem::Get().bulletTimeBullet(), nullptr);
}

TEST_F(BallisticsTest, PassesThroughThePlayerAndTriggers) {
  GameObject* player = Make("Player");
  player->SetTag("Player");
  GameObject* body = Box("Capsule", {0, 1, 1}, {1, 2, 1}, false);
  // The tag is on the parent and the collider on the child, so the bullet has to recognise the
  // player through the hierarchy.
  body->transform()->SetParent(player->transform());
  GameObject* trigger = Box("Zone", {0, 1, 10}, {3, 3, 3}, false);
  trigger->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* target = Box("Target", {0, 1, 30}, {1, 1, 1}, true);
  BallisticBullet* b = Fire(Muzzle({0, 1, 0}, {0, 1, 30}));
  // The target is already chosen at the shot, past the player's box at z = 0.5 to 1.5 and the
  // trigger at 8.5 to 11.5.
  EXPECT_EQ(b->target.Get(), target->transform());
  FlyUntilStruck(b);
  ASSERT_EQ(rec.hits.size(), 1u);
  EXPECT_EQ(rec.hits[0].hitTransform.Get(), target->transform());
}

TEST_F(BallisticsTest, SpentWithoutAHitAfterItsDistance) {
  props->maxDistance = 50;
  props->gravityScale = 0;
  BallisticBullet* b = Fire(Muzzle({0, 0, 0}, {0, 0, 1}));
  // The handle reads as null once the bullet is gone, where the raw pointer would dangle.
  Ref<BallisticBullet> ref(b);
  Frames(20);
  EXPECT_EQ(ref.Get(), nullptr) << "a spent bullet is removed";
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(BallisticsTest, ABadDescriptionFiresNothingAndSaysWhy) {
  props->speed = 0;
  EXPECT_EQ(Fire(Muzzle({0, 0, 0}, {0, 0, 1})), nullptr);
  EXPECT_TRUE(log->ContainsSubstring("/Bullet': speed must be > 0"));
  // A missing description also yields null.
  EXPECT_EQ(BallisticsSystem::Get().FireBallisticBullet(nullptr, nullptr, nullptr), nullptr);
}

// Handlers of destroyed owners are skipped; a handler may remove another.
TEST_F(BallisticsTest, EventsSkipGoneOwnersAndAllowRemovalWhileRaised) {
  BallisticsEvent<int> e;
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  std::vector<int> calls;
  // Declared ahead of both handlers because the first captures it by reference; it gets its value
  // below, before the event is raised.
  int idB = 0;
  e.Add(a, [&](int v) {
    calls.push_back(v);
    e.Remove(idB);
  });
  // The offset shows who ran: this handler would record 101 for the first raise. It never does,
  // since the first handler removes it before its turn.
  idB = e.Add(b, [&](int v) { calls.push_back(100 + v); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  Object::DestroyImmediate(a);
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  // One handler was removed by id, the other went with its owner.
  EXPECT_EQ(e.Count(), 0);
}

}  // namespace
}  // namespace sniper::test
