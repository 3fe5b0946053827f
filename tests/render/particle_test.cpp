#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sniper::test
