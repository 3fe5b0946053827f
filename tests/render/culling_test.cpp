/*
 * Checks what a camera's cull returns and how the render world keeps its books as objects are
 * switched on, off and destroyed. The fixture puts one main camera in the scene, and the tests
 * place unit cubes around it, counting depth along +Z from the origin. Most then compare the
 * renderer names a fresh cull yields, either as a set or in draw order. The last two look instead
 * at the frame statistics and at the order of the registered renderers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class CullingTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* go = Make("Cam");
    go->SetTag("MainCamera");
    cam = go->AddComponent<Camera>();
  }
  // Materials are shared, not cloned: cubes given the same pointer draw with one material.
  MeshRenderer* Cube(const std::string& name, const Vec3& pos, int layer = 0,
                     std::shared_ptr<Material> m = Material::Default()) {
    GameObject* go = Make(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Builtin("cube");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  // Culls into a new view on each call, so a result reflects the camera and scene settings of that
  // moment. Names keep the order of the view's items, which lets a test check draw order with
  // ElementsAre.
  std::vector<std::string> Drawn() {
    CameraView view;
    RenderWorld::Get().Cull(*cam, view);
    std::vector<std::string> names;
    for (const DrawItem& i : view.items) names.push_back(i.renderer->name());
    return names;
  }
  Camera* cam = nullptr;
};

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST_F(CullingTest, LayerCullDistanceHidesFarObjectsOfThatLayerOnly) {
  cam->layerCullDistances[9] = 50;
  // Near9 starts at depth 39.5, inside the limit of 50; Far9 starts at 59.5, outside it. Far0
  // stands at the same spot as Far9, so only the layer can tell them apart.
  Cube("Near9", {0, 0, 40}, 9);
  Cube("Far9", {0, 0, 60}, 9);
  Cube("Far0", {0, 0, 60}, 0);
  Cube("Beyond", {0, 0, 1200}, 0);  // past the far plane
  EXPECT_THAT(Drawn(), UnorderedElementsAre("Near9", "Far0"));

  cam->layerCullDistances[9] = 0;  // back to the far plane
  EXPECT_THAT(Drawn(), UnorderedElementsAre("Near9", "Far9", "Far0"));

  // Planar distance counts depth along the view; spherical counts metres from the camera.
  cam->layerCullDistances[9] = 40;
  Cube("Side9", {28, 0, 30}, 9);  // nearest depth 29.5, nearest point 40.3 m away
  EXPECT_THAT(Drawn(), UnorderedElementsAre("Near9", "Side9", "Far0"));
  cam->layerCullSpherical = true;
  // Near9 is straight ahead, so its nearest point is 39.5 by either measure and stays under 40.
  // Side9 alone changes, from 29.5 to 40.3.
  EXPECT_THAT(Drawn(), UnorderedElementsAre("Near9", "Far0"));
}

TEST_F(CullingTest, FrustumMaskAndEnabledDecideWhatIsDrawn) {
  Cube("Ahead", {0, 0, 10});
  Cube("Behind", {0, 0, -10});
  Cube("FarLeft", {-100, 0, 10});
  MeshRenderer* off = Cube("Off", {0, 1, 10});
  MeshRenderer* masked = Cube("Masked", {0, -1, 10}, 5);
  MeshRenderer* hidden = Cube("Hidden", {1, 0, 10});
  off->SetEnabled(false);
  hidden->gameObject()->SetActive(false);
  // Clears bit 5 only, so layer 5 drops out while the cubes on layer 0 still pass.
  cam->cullingMask = ~(1 << 5);
  EXPECT_THAT(Drawn(), ElementsAre("Ahead"));

  // All bits set, so every layer passes. Hidden stays out because its object is still inactive.
  cam->cullingMask = -1;
  off->SetEnabled(true);
  EXPECT_THAT(Drawn(), UnorderedElementsAre("Ahead", "Off", "Masked"));
  // A box straddling the edge of the view is drawn.
  Cube("Edge", {cam->ViewportToWorldPoint({1, 0.5f, 10}).x + 0.4f, 0, 10});
  // Edge has its centre 0.4 outside the right border at depth 10, but its half width of 0.5 leaves
  // 0.1 inside. It joins Ahead, Off and Masked.
  EXPECT_EQ(Drawn().size(), 4u);
  (void)masked;
}

TEST_F(CullingTest, OpaqueFrontToBackThenTransparentBackToFront) {
  auto glass = Material::Create("Transparent");
  Cube("OpaqueFar", {0, 0, 30});
  Cube("OpaqueNear", {0, 0, 5});
  Cube("GlassNear", {0, 0, 8}, 0, glass);
  Cube("GlassFar", {0, 0, 20}, 0, glass);
  // GlassNear at 8 is closer than OpaqueFar at 30 yet comes after it: the opaque group goes first
  // whatever the depths. Creation order differs in both groups, so it could not pass for sorting.
  EXPECT_THAT(Drawn(), ElementsAre("OpaqueNear", "OpaqueFar", "GlassFar", "GlassNear"));
}

TEST_F(CullingTest, FrameCountsItemsAndSurvivesDestroyedObjects) {
  Cube("A", {0, 0, 10});
  MeshRenderer* b = Cube("B", {0, 0, 12});
  GameObject* lineGo = Make("Laser");
  auto* line = lineGo->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 1}, {0, 0, 50}});
  GameObject* smoke = Make("Smoke");
  smoke->transform()->SetPosition({0, 0, 15});
  auto* ps = smoke->AddComponent<ParticleSystem>();
  // With no emission over time, the seven particles emitted by hand are the whole count.
  ps->emissionRate = 0;
  ps->Emit(7);
  Make("Sun")->AddComponent<Light>()->type = LightType::Directional;

  const auto& frame = RenderWorld::Get().BuildFrame();
  ASSERT_EQ(frame.size(), 1u);
  const RenderStats& stats = RenderWorld::Get().stats();
  EXPECT_EQ(stats.drawItems, 4);  // two cubes, one line, one particle system
  // Two cubes of 12 triangles each; the line and the particles add nothing to this figure.
  EXPECT_EQ(stats.triangles, 24);
  EXPECT_EQ(stats.particles, 7);
  EXPECT_EQ(stats.lights, 1);

  Object::Destroy(b->gameObject());
  Object::Destroy(smoke);
  // Gives the destroyed objects a frame to go before the next build, which leaves cube A and the
  // line.
  Frames(1);
  RenderWorld::Get().BuildFrame();
  EXPECT_EQ(RenderWorld::Get().stats().drawItems, 2);
  EXPECT_EQ(RenderWorld::Get().lineRenderers().size(), 1u);
}

// The render world's list of renderers as enabling, disabling and destroying
// leave it: in the order they were (last) enabled, each once, the gone ones
// out, whether or not the list was read in between.
TEST_F(CullingTest, RendererListKeepsEnablingOrderThroughTheirComingsAndGoings) {
  // Holds creation order, so r[i] is the same renderer wherever it stands in the render world's
  // list.
  std::vector<MeshRenderer*> r;
  for (int i = 0; i < 6; ++i) r.push_back(Cube("r" + std::to_string(i), {0, 0, 5.0f + static_cast<float>(i)}));
  auto names = [] {
    std::vector<std::string> out;
    for (Renderer* x : RenderWorld::Get().renderers()) out.push_back(x->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5"}));
  r[1]->SetEnabled(false);
  r[3]->gameObject()->SetActive(false);
  r[1]->SetEnabled(true);  // joins at the end, before the list is read again
  EXPECT_EQ(names(), (std::vector<std::string>{"r0", "r2", "r4", "r5", "r1"}));
  r[0]->SetEnabled(false);
  r[0]->SetEnabled(true);
  r[0]->SetEnabled(true);  // already listed: not twice
  // Activating the object lists its renderer at the end just as enabling does, so r3 lands behind
  // r0.
  r[3]->gameObject()->SetActive(true);
  Object::Destroy(r[4]->gameObject());
  Frames(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"r2", "r5", "r1", "r0", "r3"}));
  r[2]->SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"r5", "r1", "r0", "r3"}));
}

}  // namespace
}  // namespace sniper::test
