// The graphics quality chosen in the settings panel, as the renderer draws
// it: the render scale sizes the frame drawn before the blit, and the level's
// shadow map (none at the lowest levels) is the one rendered.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "player/Settings.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sniper::test {
namespace {

using QualityRenderTest = SdlFixture;

TEST_F(QualityRenderTest, TheChosenLevelSetsTheRenderedSizeAndTheShadowMap) {
  OPEN_CLIENT_OR_SKIP();
  auto* sunObj = Make("Sun");
  sunObj->transform()->SetEulerAngles({60, 0, 0});
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->shadows = LightShadows::Hard;
  MakeMesh("Ground", "plane", Color::White(), {0, 0, 0}, Vec3(1), "Standard");
  MakeMesh("Caster", "cube", Color::White(), {0, 1, 0}, Vec3(1), "Standard");
  Camera* cam = MakeCamera({0, 2, -6});
  cam->transform()->LookAt(Vec3(0, 0, 0));
  Settings* settings = Make("Settings")->AddComponent<Settings>();

  struct Case {
    int level;
    float scale;
    int shadowMap;
  };
  // Very Low, Low: no shadows at all; Medium, High, Ultra: their map sizes.
  for (Case c : {Case{0, 0.6f, 0}, Case{1, 0.75f, 0}, Case{2, 0.85f, 1024}, Case{3, 1.0f, 2048}, Case{5, 1.0f, 4096}}) {
    settings->ChangeQualitySetting(c.level);
    Render();
    const FrameCounters& n = client->counters();
    EXPECT_EQ(n.renderWidth, static_cast<int>(std::lround(client->width() * c.scale))) << "level " << c.level;
    EXPECT_EQ(n.renderHeight, static_cast<int>(std::lround(client->height() * c.scale))) << "level " << c.level;
    EXPECT_EQ(n.shadowMapSize, c.shadowMap) << "level " << c.level;
  }
}

}  // namespace
}  // namespace sniper::test
