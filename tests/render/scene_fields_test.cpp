/*
 * Loads small JSON scenes from a temporary directory and checks the components they produce. Each
 * test writes its files, loads the scene through the engine's scene manager, then finds the
 * objects by name or by the main camera and reads their fields. One scene covers enum names,
 * arrays, nested structs and asset paths; the other covers a failed load, where the error text and
 * the absence of the object both matter.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "tests/render/RenderTestSupport.h"

namespace sniper::test {
namespace {

class SceneFieldsTest : public RenderAssetsTest {};

// Scene authors write enums by name, structs as objects and materials by path.
TEST_F(SceneFieldsTest, RenderComponentsReadFromSceneFiles) {
  // The scene names this material by path, so the file must exist before the scene loads. Its
  // shader is what makes the renderer's material transparent below.
  dir.Write("materials/smoke.json", R"({"shader": "Particles/Alpha Blended"})");
  dir.Write("scenes/S.json", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
       "fieldOfView": 40, "clearFlags": "SolidColor", "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 0, 120]}}]},
    {"name": "Torch", "components": [{"type": "Light", "fields": {"type": "Spot", "spotAngle": 45, "shadows": "Soft"}}]},
    {"name": "Smoke", "components": [
       {"type": "ParticleSystem", "fields": {"playOnAwake": false, "simulationSpace": "World",
                                             "bursts": [{"time": 0.5, "count": 12}]}},
       {"type": "ParticleSystemRenderer", "fields": {"renderMode": "Stretch", "sharedMaterials": ["materials/smoke.json"]}}]}]})");
  std::string error;
  ASSERT_TRUE(engine->scenes().LoadSceneFile(dir.File("scenes/S.json"), "S", &error)) << error;

  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView, 40.0f);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  // The list holds ten entries, so index 9 is its last, 120.
  EXPECT_EQ(cam->CullDistance(9), 120.0f);
  EXPECT_EQ(cam->CullDistance(20), cam->farClipPlane);  // past the listed layers

  auto* light = GameObject::Find("Torch")->GetComponent<Light>();
  EXPECT_EQ(light->type, LightType::Spot);
  EXPECT_EQ(light->shadows, LightShadows::Soft);

  auto* ps = GameObject::Find("Smoke")->GetComponent<ParticleSystem>();
  // A particle system added in code plays at once by default, so this also shows that playOnAwake
  // was read before the system could start.
  EXPECT_FALSE(ps->isPlaying());
  // Stops the test here if no burst was read, since the next line indexes the first one.
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 12);
  auto* psr = ps->GetComponent<ParticleSystemRenderer>();
  EXPECT_EQ(psr->renderMode, ParticleSystemRenderMode::Stretch);
  EXPECT_TRUE(psr->sharedMaterial()->isTransparent());
  EXPECT_EQ(psr->system(), ps);
}

TEST_F(SceneFieldsTest, UnknownBuiltinMeshFailsTheSceneWithItsName) {
  dir.Write("scenes/S.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:teapot"}}]}]})");
  std::string error;
  EXPECT_FALSE(engine->scenes().LoadSceneFile(dir.File("scenes/S.json"), "S", &error));
  // Searches within the message, so text around the mesh name and reason doesn't matter.
  EXPECT_NE(error.find("builtin:teapot: unknown built-in mesh"), std::string::npos) << error;
  EXPECT_FALSE(GameObject::Find("A"));
}

}  // namespace
}  // namespace sniper::test
