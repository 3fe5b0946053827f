// Building a frame of an unchanged scene must not allocate: the back-end
// calls it every frame. Counted through a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {
// The replaced operator serves the whole test program and may be called from several threads,
// hence the atomic.
std::atomic<long> g_allocations{0};
}

// malloc(0) may return null, which would look like a failure, so a request for zero bytes asks for
// one. The standard array form of new ends up here as well; direct malloc calls are not counted.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sniper::test {
namespace {

class FrameAllocTest : public EngineFixture {};

TEST_F(FrameAllocTest, SecondFrameOfTheSameSceneAllocatesNothing) {
  for (int c = 0; c < 2; ++c) {
    GameObject* go = Make("Cam");
    go->transform()->SetPosition({0, 0, -5.0f * c});
    go->AddComponent<Camera>()->depth = static_cast<float>(-c);
  }
  auto glass = Material::Create("Transparent");
  for (int i = 0; i < 50; ++i) {
    GameObject* go = Make("Box");
    go->transform()->SetPosition({static_cast<float>(i % 10) - 5.0f, 0, 5.0f + i});
    go->AddComponent<MeshFilter>()->mesh = Mesh::Builtin(i % 2 ? "cube" : "sphere");
    // Multiples of 3 get glass, giving 17 transparent and 33 opaque boxes, so both kinds of
    // sorting run.
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 3 ? Material::Default() : glass);
  }
  Make("Laser")->AddComponent<LineRenderer>()->SetPositions({{0, 0, 1}, {0, 0, 30}});
  auto* ps = Make("Smoke")->AddComponent<ParticleSystem>();
  ps->transform()->SetPosition({0, 0, 10});
  ps->Emit(20);

  RenderWorld& world = RenderWorld::Get();
  // The first build may allocate while buffers grow to the scene's size; the second has to reuse
  // them.
  world.BuildFrame();
  long before = g_allocations.load();
  const auto& frame = world.BuildFrame();
  // Read before any expectation runs, because the test library may allocate too.
  long during = g_allocations.load() - before;
  EXPECT_EQ(during, 0);
  ASSERT_EQ(frame.size(), 2u);
  // Shows that the zero was measured on a full view, not on an empty one.
  EXPECT_GT(frame[0].items.size(), 40u);
}

}  // namespace
}  // namespace sniper::test
