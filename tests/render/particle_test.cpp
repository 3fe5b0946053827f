#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class ParticleTest : public EngineFixture {
 protected:
  ParticleSystem* MakeSystem(bool play = false) {
    GameObject* go = Make("Smoke");
    auto* ps = go->AddComponent<ParticleSystem>();
    if (!play) ps->StopAndClear();
    ps->emissionRate = 0;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 0.0f;
    return ps;
  }
};

TEST_F(ParticleTest, EmittedParticlesLiveTheirLifetimeInScaledTime) {
  ParticleSystem* ps = MakeSystem();
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 10);
  Advance(0.5);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_NEAR(ps->particles()[0].remainingLifetime, 0.5f, 0.02f);

  Time::SetTimeScale(0);  // paused game: nothing ages
  Frames(120);
  EXPECT_EQ(ps->particleCount(), 10);
  Time::SetTimeScale(1);
  Advance(0.55);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EmitStopsAtMaxParticles) {
  ParticleSystem* ps = MakeSystem();
  ps->maxParticles = 25;
  ps->Emit(40);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleTest, RateBurstsAndNonLoopingEnd) {
  ParticleSystem* ps = MakeSystem();
  ps->looping = false;
  ps->duration = 1.0f;
  ps->emissionRate = 30;
  ps->startLifetime = 3.0f;  // nothing dies while we count
  ps->bursts = {{0.0f, 5}, {0.5f, 8}};
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Advance(0.25);
  EXPECT_NEAR(ps->particleCount(), 5 + 30 * 0.25, 1);
  Advance(1.25);
  EXPECT_NEAR(ps->particleCount(), 30 + 5 + 8, 1);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // until the last particle is gone
  Advance(3.0);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StopKeepsLiveParticlesAndPlayRestarts) {
  ParticleSystem* ps = MakeSystem(true);
  ps->emissionRate = 100;
  ps->startLifetime = 2.0f;
  Advance(0.5);
  int live = ps->particleCount();
  EXPECT_GT(live, 40);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Advance(0.5);
  EXPECT_EQ(ps->particleCount(), live);  // no new ones, none expired yet
  Advance(1.6);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  Advance(0.2);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, GravityAndSimulationSpace) {
  ParticleSystem* local = MakeSystem();
  local->gravityModifier = 1.0f;
  local->shape = ParticleSystemShapeType::Point;
  local->transform()->SetPosition({5, 0, 0});
  local->Emit(1);

  ParticleSystem* world = MakeSystem();
  world->simulationSpace = ParticleSystemSimulationSpace::World;
  world->shape = ParticleSystemShapeType::Point;
  world->transform()->SetPosition({5, 0, 0});
  world->Emit(1);

  Advance(0.5);
  Vec3 fallen = local->WorldPosition(local->particles()[0]);
  EXPECT_NEAR(fallen.y, -0.5f * 9.81f * 0.25f, 0.1f);  // free fall over 0.5 s

  // Moving the emitter carries local particles with it and leaves world ones behind.
  local->transform()->SetPosition({0, 0, 0});
  world->transform()->SetPosition({0, 0, 0});
  EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 0.0f, 1e-4f);
  EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 5.0f, 1e-4f);
}

TEST_F(ParticleTest, PlayOnAwakeAndDeactivation) {
  GameObject* go = Make("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  ps->emissionRate = 50;
  Advance(0.3);
  EXPECT_GT(ps->particleCount(), 0);
  go->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

// One step by the rule, particle after particle: age, drop the dead (the
// last one takes the place), move the living, then size and colour by age.
std::vector<Particle> StepByTheRule(std::vector<Particle> ps, const ParticleSystem& sys, Vec3 gravity, float dt) {
  const float keep = Mathf::Clamp01(1.0f - sys.drag * dt);
  for (size_t i = 0; i < ps.size();) {
    Particle& p = ps[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) {
      p = ps.back();
      ps.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    float age = 1.0f - p.remainingLifetime / p.startLifetime;
    if (sys.colorOverLifetime) {
      Color m = Color::Lerp(Color::White(), sys.endColor, age);
      p.color = {p.startColor.r * m.r, p.startColor.g * m.g, p.startColor.b * m.b, p.startColor.a * m.a};
    }
    p.size = p.startSize * Mathf::LerpUnclamped(1.0f, sys.endSizeMultiplier, age);
    ++i;
  }
  return ps;
}

bool SameBits(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Particle &p = a[i], &q = b[i];
    if (std::memcmp(&p.position, &q.position, sizeof(Vec3)) || std::memcmp(&p.velocity, &q.velocity, sizeof(Vec3)) ||
        std::memcmp(&p.remainingLifetime, &q.remainingLifetime, sizeof(float)) ||
        std::memcmp(&p.size, &q.size, sizeof(float)) || std::memcmp(&p.color, &q.color, sizeof(Color)))
      return false;
  }
  return true;
}

// The step works on the particles in groups; every particle must still come
// out exactly as stepping it alone by the rule gives, in the same order,
// with deaths all over the list and counts that are not multiples of four.
TEST_F(ParticleTest, StepMatchesTheRuleParticleForParticle) {
  struct Case {
    const char* what;
    float drag, endSizeMultiplier;
    bool colorOverLifetime;
  };
  const Case cases[] = {{"plain", 0, 1, false}, {"drag and size", 0.7f, 0.25f, false}, {"colour, then plain", 0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = MakeSystem();
    ps->shape = ParticleSystemShapeType::Sphere;
    ps->startSpeed = 3.0f;
    ps->gravityModifier = 0.5f;
    ps->drag = c.drag;
    ps->endSizeMultiplier = c.endSizeMultiplier;
    ps->colorOverLifetime = c.colorOverLifetime;
    ps->startSizeRandom = 0.5f;
    ps->transform()->SetRotation(Quaternion::Euler(20, 30, 0));  // local space: gravity turned into it
    const Vec3 gravity = glm::inverse(ps->transform()->rotation()) * Vec3(0, -9.81f * 0.5f, 0);
    // Batches of different ages, so that deaths fall here and there in the list.
    for (int batch = 0; batch < 7; ++batch) {
      ps->startLifetime = 0.2f + 0.13f * static_cast<float>((batch * 5) % 7);
      ps->Emit(3 + batch);
      ps->Step(0.05f);
    }
    int steps = 0;
    while (ps->particleCount() > 0 && steps < 100) {
      if (steps == 5) ps->colorOverLifetime = false;  // the sizes go back to their start sizes
      const std::vector<Particle> expected = StepByTheRule(ps->particles(), *ps, gravity, 0.037f);
      ps->Step(0.037f);
      ASSERT_TRUE(SameBits(ps->particles(), expected)) << "step " << steps;
      ++steps;
    }
    EXPECT_GT(steps, 5);
  }
}

// Deaths in one step leave the list as a walk from the front removing each
// (the last one taking its place, and going too if it died) leaves it.
TEST_F(ParticleTest, DeathsInOneStepLeaveTheListAsAWalkFromTheFront) {
  struct Case {
    const char* what;
    std::vector<float> lifetimes;  // in list order; 0.1 dies in the step
  };
  const Case cases[] = {
      {"first and last", {0.1f, 1, 1, 1, 0.1f}},
      {"a dead run at the end", {0.1f, 1, 0.1f, 0.1f, 0.1f}},
      {"all", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
      {"every other, across groups", {0.1f, 1, 0.1f, 1, 0.1f, 1, 0.1f, 1, 0.1f, 1, 0.1f}},
      {"the last alone", {1, 1, 1, 1, 1, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = MakeSystem();
    ps->shape = ParticleSystemShapeType::Sphere;
    ps->startSpeed = 2.0f;
    for (float life : c.lifetimes) {
      ps->startLifetime = life;
      ps->Emit(1);
    }
    const Vec3 gravity = glm::inverse(ps->transform()->rotation()) * Vec3(0, -9.81f * ps->gravityModifier, 0);
    const std::vector<Particle> expected = StepByTheRule(ps->particles(), *ps, gravity, 0.15f);
    ps->Step(0.15f);
    EXPECT_TRUE(SameBits(ps->particles(), expected));
  }
}

// Positions move only when read; a system read now and then must come out
// exactly as one read at every step: particles born at every step, dying
// unseen, living longer than the steps kept for them, and in local space
// under a turning transform (each step's own gravity).
TEST_F(ParticleTest, UnreadParticlesCatchUpExactly) {
  struct Case {
    const char* what;
    float lifetime, rate, drag;
    int steps;
  };
  const Case cases[] = {
      {"short lives", 0.8f, 90.0f, 0.0f, 700},
      {"lives past the kept steps", 15.0f, 7.0f, 0.3f, 2600},
      {"lives past the hard limit", 1e6f, 0.5f, 0.0f, 70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* sys[2];
    for (ParticleSystem*& ps : sys) {
      ps = MakeSystem();
      ps->randomSeed = 77;
      ps->Awake();  // the seed taken again
      ps->shape = ParticleSystemShapeType::Sphere;
      ps->startSpeed = 2.0f;
      ps->gravityModifier = 0.3f;
      ps->drag = c.drag;
      ps->startLifetime = c.lifetime;
      ps->emissionRate = c.rate;
      ps->maxParticles = 400;
      ps->Play();
    }
    const float dt = 0.01f;
    int checks = 0;
    for (int step = 1; step <= c.steps; ++step) {
      if (step % 97 == 0)
        for (ParticleSystem* ps : sys) ps->transform()->SetRotation(Quaternion::Euler(step * 0.1f, step * 0.3f, 0));
      for (ParticleSystem* ps : sys) ps->Step(dt);
      sys[0]->particles();  // read at every step
      if (step % 613 == 0 || step == c.steps) {
        ASSERT_TRUE(SameBits(sys[1]->particles(), sys[0]->particles())) << "step " << step;
        ++checks;
      }
    }
    EXPECT_GT(sys[1]->particleCount(), 0);
    EXPECT_GE(checks, 2);
  }
}

}  // namespace
}  // namespace sniper::test
