#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sniper::test {
namespace {

using RenderTest = SdlFixture;

TEST_F(RenderTest, ShadowFallsUnderACaster) {
  OPEN_CLIENT_OR_SKIP();
  auto* sunObj = Make("Sun");
  sunObj->transform()->SetEulerAngles({90, 0, 0});  // straight down
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->shadows = LightShadows::Hard;
  sun->shadowStrength = 1.0f;
  auto* env = Make("Environment")->AddComponent<RenderSettings>();
  env->ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  MakeMesh("Ground", "plane", Color::White(), {0, 0, 0}, Vec3(1), "Standard")->shadowCastingMode = ShadowCastingMode::Off;
  MakeMesh("Caster", "cube", Color::White(), {0, 3, 0}, Vec3(1.5f), "Standard");
  Camera* cam = MakeCamera({0, 1.5f, -6});
  cam->transform()->LookAt(Vec3(0, 0, 0));

  Pixels p = Render();
  const Vec3 under = p.At(ScreenOf({0, 0, 0})), open = p.At(ScreenOf({2.8f, 0, 0}));
  EXPECT_GT(open.x, 0.9f);
  EXPECT_LT(under.x, 0.35f) << "the ground under the cube is not in its shadow";
}

}  // namespace
}  // namespace sniper::test
