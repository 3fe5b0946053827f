// Ray casts through Physics::Raycast / RaycastAll against the same casts made
// straight on the Bullet world underneath, over a level-sized scene: 1,000
// static boxes and 20 characters of 10 capsule parts (kinematic, as animated
// enemies are). Half the rays are aimed at a character part from 30-80 m, the
// other half look around at eye height.
//
// BM_PlayedFrame / BM_PlayedFrameBullet measure what play costs: the 20
// characters move every step (their roots written, as AI and animation do),
// the world steps, and the frame casts 1, 4 or 16 rays. The baseline casts
// the same rays with btCollisionWorld::rayTest on the same world right after
// the same step: what a programmer using Bullet directly writes, and Bullet
// keeps its broadphase up to date in the step itself. Run with
//   physics_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace sniper;

// Both sides cast this far: the wrappers get it as a maximum distance, the Bullet casts have it
// built into their end points.
constexpr float kRange = 100.0f;  // metres, a long sniper shot

struct Scene {
  std::unique_ptr<Engine> engine;
  std::vector<Ray> rays;
  std::vector<btVector3> from, to;
  btDiscreteDynamicsWorld* world = nullptr;
  std::vector<Transform*> characters;
  std::vector<Vec3> homes;
  int64_t moves = 0;
};

// Every character a few centimetres along its own circle: all 200 parts move.
void MoveCharacters(Scene& s) {
  ++s.moves;
  for (size_t c = 0; c < s.characters.size(); ++c) {
    float a = 0.05f * static_cast<float>(s.moves) + static_cast<float>(c);
    s.characters[c]->SetPosition(s.homes[c] + Vec3(std::cos(a), 0, std::sin(a)) * 0.5f);
  }
}

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    EngineConfig cfg;
    cfg.quietLog = true;
    s->engine = std::make_unique<Engine>(cfg);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), size(0.5f, 3.0f), unit(0.0f, 1.0f);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {220, 1, 220};
    for (int i = 0; i < 999; ++i) {
      GameObject* go = GameObject::Create("Box");
      Vec3 sz(size(rng), size(rng), size(rng));
      go->transform()->SetPositionAndRotation({across(rng), sz.y * 0.5f, across(rng)},
                                              Quaternion::Euler(0, unit(rng) * 360.0f, 0));
      go->AddComponent<BoxCollider>()->size = sz;
    }
    std::vector<Vec3> parts;
    for (int c = 0; c < 20; ++c) {
      GameObject* root = GameObject::Create("Character");
      root->transform()->SetPosition({across(rng) * 0.8f, 0, across(rng) * 0.8f});
      s->characters.push_back(root->transform());
      s->homes.push_back(root->transform()->position());
      for (int p = 0; p < 10; ++p) {
        GameObject* part = GameObject::Create("Part");
        part->SetLayer(13);
        part->transform()->SetParent(root->transform(), false);
        float x = (p % 2 ? 0.2f : -0.2f) * static_cast<float>(p / 4);
        part->transform()->SetLocalPosition({x, 0.2f + 0.16f * static_cast<float>(p), 0});
        auto* capsule = part->AddComponent<CapsuleCollider>();
        capsule->radius = 0.1f;
        capsule->height = 0.4f;
        part->AddComponent<Rigidbody>()->isKinematic = true;
        parts.push_back(part->transform()->position());
      }
    }
    s->engine->RunFrames(150);  // settled: nothing left to sync
    for (int i = 0; i < 1024; ++i) {
      Vec3 origin(across(rng), 1.6f, across(rng));
      Vec3 dir;
      if (i % 2 == 0) {
        Vec3 target = parts[static_cast<size_t>(rng() % parts.size())];
        Vec3 away = glm::normalize(Vec3(unit(rng) - 0.5f, 0, unit(rng) - 0.5f));
        origin = target + away * (30.0f + 50.0f * unit(rng));
        origin.y = 1.6f;
        dir = glm::normalize(target - origin);
      } else {
        float a = unit(rng) * 6.2831853f;
        dir = glm::normalize(Vec3(std::cos(a), -0.05f * unit(rng), std::sin(a)));
      }
      s->rays.emplace_back(origin, dir);
      s->from.emplace_back(origin.x, origin.y, origin.z);
      Vec3 end = origin + dir * kRange;
      s->to.emplace_back(end.x, end.y, end.z);
    }
    s->world = PhysicsSystem::Get().world();
    return s;
  }();
  return *scene;
}

// hitRate is the share of casts that hit something. Compare it with the raw version's: times are
// only comparable if both find about the same.
void BM_OurClosestHit(benchmark::State& state) {
  Scene& s = TheScene();
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    hits += Physics::Raycast(s.rays[i], hit, kRange);
    benchmark::DoNotOptimize(hit.point);
    i = (i + 1) & 1023;
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RawClosestHit(benchmark::State& state) {
  Scene& s = TheScene();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // A new callback for each ray is required, since it remembers the closest fraction so far and
    // a reused one would turn down farther hits of the next ray.
    btCollisionWorld::ClosestRayResultCallback cb(s.from[i], s.to[i]);
    s.world->rayTest(s.from[i], s.to[i], cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    i = (i + 1) & 1023;
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_OurAllHits(benchmark::State& state) {
  Scene& s = TheScene();
  size_t i = 0, hits = 0;
  // Kept outside the loop, so capacity grown for one ray can serve the next;
  // BM_OurAllHitsNewVector measures the form that returns a vector per call.
  std::vector<RaycastHit> results;
  for (auto _ : state) {
    hits += static_cast<size_t>(Physics::RaycastAll(s.rays[i], results, kRange));
    benchmark::DoNotOptimize(results.data());
    i = (i + 1) & 1023;
  }
  state.counters["hitsPerRay"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_OurAllHitsNewVector(benchmark::State& state) {
  Scene& s = TheScene();
  size_t i = 0;
  for (auto _ : state) {
    std::vector<RaycastHit> results = Physics::RaycastAll(s.rays[i], kRange);
    benchmark::DoNotOptimize(results.data());
    i = (i + 1) & 1023;
  }
}

void BM_RawAllHits(benchmark::State& state) {
  Scene& s = TheScene();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    btCollisionWorld::AllHitsRayResultCallback cb(s.from[i], s.to[i]);
    s.world->rayTest(s.from[i], s.to[i], cb);
    // Bullet appends one fraction per reported hit, so the array's size is the hit count.
    hits += static_cast<size_t>(cb.m_hitFractions.size());
    benchmark::DoNotOptimize(cb.m_hitPointWorld.size());
    i = (i + 1) & 1023;
  }
  state.counters["hitsPerRay"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// What a frame pays besides its casts: the look at every record that the
// first query of a frame (and every fixed step) makes, and a whole step.
void BM_FullSync(benchmark::State& state) {
  // Called for its side effect: the engine and its objects must exist before the physics system is
  // asked for.
  TheScene();
  PhysicsSystem& ps = PhysicsSystem::Get();
  for (auto _ : state) ps.SyncAll();
}

void BM_FixedStep(benchmark::State& state) {
  TheScene();
  PhysicsSystem& ps = PhysicsSystem::Get();
  for (auto _ : state) {
    ps.FixedStep(0.02f);
    ps.AfterFixedStep();
  }
}

template <bool kBullet>
void PlayedFrame(benchmark::State& state) {
  Scene& s = TheScene();
  PhysicsSystem& ps = PhysicsSystem::Get();
  const int rays = static_cast<int>(state.range(0));
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    MoveCharacters(s);
    ps.FixedStep(0.02f);
    ps.AfterFixedStep();
    for (int r = 0; r < rays; ++r, i = (i + 1) & 1023) {
      if constexpr (kBullet) {
        btCollisionWorld::ClosestRayResultCallback cb(s.from[i], s.to[i]);
        s.world->rayTest(s.from[i], s.to[i], cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
      } else {
        hits += Physics::Raycast(s.rays[i], hit, kRange);
        benchmark::DoNotOptimize(hit.point);
      }
    }
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * rays);
}
void BM_PlayedFrame(benchmark::State& state) { PlayedFrame<false>(state); }
void BM_PlayedFrameBullet(benchmark::State& state) { PlayedFrame<true>(state); }
BENCHMARK(BM_PlayedFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrameBullet)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_OurClosestHit);
BENCHMARK(BM_RawClosestHit);
BENCHMARK(BM_OurAllHits);
BENCHMARK(BM_OurAllHitsNewVector);
BENCHMARK(BM_RawAllHits);
BENCHMARK(BM_FullSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
