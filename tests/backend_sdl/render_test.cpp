// The OpenGL renderer on small scenes built in code: one fault per test that
// a wrong matrix, state or shader term would show in the pixels.
#include <gtest/gtest.h>

#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/OutlineEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/backend_sdl/SdlTestSupport.h"

namespace sniper::test {
namespace {

using RenderTest = SdlFixture;

const Vec3 kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0}, kWhite{1, 1, 1};

// Two quads off the centre on different axes tell a horizontal flip from a vertical one, which a
// single centred object could not.
TEST_F(RenderTest, WorldFrameReachesTheScreenUnmirrored) {
  OPEN_CLIENT_OR_SKIP();
  MakeCamera({0, 0, -5});
  // +X is right and +Y up on screen; a flipped axis or winding loses a one-sided quad.
  MakeMesh("Right", "quad", Color(1, 0, 0), {2, 0, 0});
  MakeMesh("Up", "quad", Color(0, 1, 0), {0, 1.5f, 0});
  Pixels p = Render();
  const Vec2 right = ScreenOf({2, 0, 0}), up = ScreenOf({0, 1.5f, 0});
  // These two bounds check the projection by itself. Without them the colour checks could still
  // pass if ScreenOf and the picture were mirrored together.
  EXPECT_GT(right.x, p.width * 0.6f);
  EXPECT_GT(up.y, p.height * 0.6f);
  EXPECT_TRUE(Near(p.At(right), kRed)) << "pixel " << p.At(right).x << " " << p.At(right).y;
  EXPECT_TRUE(Near(p.At(up), kGreen));
  // The corner lies outside both quads, so it shows the cleared background.
  EXPECT_TRUE(Near(p.At(2, 2), kBlack));
}

TEST_F(RenderTest, HigherCameraWithDepthClearDrawsItsLayerOverTheWorld) {
  OPEN_CLIENT_OR_SKIP();
  constexpr int kWeaponLayer = 8;
  Camera* main = MakeCamera({0, 0, -5});
  // The two culling masks are complements: the main camera leaves out layer 8 and the weapon
  // camera draws nothing else, so neither object is drawn twice.
  main->cullingMask = ~(1 << kWeaponLayer);
  GameObject* weaponCamObj = Make("Weapon Camera");
  // The child keeps an untouched local pose, so both cameras look from the same place.
  weaponCamObj->transform()->SetParent(main->transform(), false);
  auto* weaponCam = weaponCamObj->AddComponent<Camera>();
  weaponCam->depth = 1;
  // Clearing depth alone lets the weapon pass over the wall while the colours already drawn stay.
  // Clearing colour as well would fail the second check, and clearing nothing the first.
  weaponCam->clearFlags = CameraClearFlags::Depth;
  weaponCam->cullingMask = 1 << kWeaponLayer;
  // The held weapon sits behind a wall in world terms, yet shows in front of it.
  MakeMesh("Wall", "cube", Color(0, 0, 1), {0, 0, 0}, {6, 6, 0.2f});
  // The cube's front face is at z = 2.5, well behind the wall's at -0.1, so with a shared depth
  // buffer the wall would win.
  MakeMesh("Weapon", "cube", Color(0, 1, 0), {0, 0, 3}, {1, 1, 1}, "Unlit", kWeaponLayer);
  Pixels p = Render();
  EXPECT_TRUE(Near(p.At(p.width / 2, p.height / 2), kGreen)) << "the weapon is hidden by the world's depth";
  // 80 pixels to the side is past the weapon's edge but still on the wall.
  EXPECT_TRUE(Near(p.At(p.width / 2 + 80, p.height / 2), kBlue)) << "the weapon camera cleared the colour";
}

// The near quad is made before the far one on purpose: drawing in creation order would put green
// over red and give (0.25, 0.5, 0.25) in the centre.
TEST_F(RenderTest, TransparentSurfacesBlendFarthestFirst) {
  OPEN_CLIENT_OR_SKIP();
  FlatLight();
  MakeCamera({0, 0, -5});
  // An opaque backdrop behind both quads gives the blending a known colour to start from.
  MakeMesh("Back", "cube", Color(0, 0, 1), {0, 0, 6}, {8, 8, 0.1f}, "Standard");
  MakeMesh("Near Red", "quad", Color(1, 0, 0, 0.5f), {0, 0, 0}, {3, 3, 1}, "Transparent");
  MakeMesh("Far Green", "quad", Color(0, 1, 0, 0.5f), {0, 0, 2}, {3, 3, 1}, "Transparent");
  Pixels p = Render();
  // green over blue first, then red over both: (0.5, 0.25, 0.25)
  const Vec3 c = p.At(p.width / 2, p.height / 2);
  EXPECT_TRUE(Near(c, {0.5f, 0.25f, 0.25f}, 0.04f)) << c.x << " " << c.y << " " << c.z;
}

TEST_F(RenderTest, TextureOffsetAndScaleMoveTheImage) {
  OPEN_CLIENT_OR_SKIP();
  MakeCamera({0, 0, -2});
  auto tex = Texture::Create(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});  // left red, right green
  // Point filtering without mipmaps keeps the two texels from mixing, so each sample is pure red
  // or pure green.
  tex->filterMode = FilterMode::Point;
  tex->mipmaps = false;
  MeshRenderer* quad = MakeMesh("Quad", "quad", Color::White(), {0, 0, 0}, {4, 4, 1});
  quad->sharedMaterial()->SetMainTexture(tex);
  Pixels before = Render();
  // The quad spans x from -2 to 2, so -0.8 is u = 0.3, in the red half. An offset of 0.5 moves it
  // to 0.8, in the green half.
  const Vec2 leftSpot = ScreenOf({-0.8f, 0, 0});
  EXPECT_TRUE(Near(before.At(leftSpot), kRed));
  quad->sharedMaterial()->SetMainTextureOffset({0.5f, 0});
  Pixels scrolled = Render();
  EXPECT_TRUE(Near(scrolled.At(leftSpot), kGreen)) << "the texture offset is ignored";
  // The offset goes back to zero first, so that the last picture depends on the scale alone.
  quad->sharedMaterial()->SetMainTextureOffset({0, 0});
  quad->sharedMaterial()->SetMainTextureScale({0.5f, 1});  // only the left texel, stretched
  Pixels scaled = Render();
  // x = 0.8 is u = 0.7, green when unscaled; halved it becomes 0.35, which is red.
  EXPECT_TRUE(Near(scaled.At(ScreenOf({0.8f, 0, 0})), kRed)) << "the texture scale is ignored";
}

TEST_F(RenderTest, FogReplacesFarColoursOnly) {
  OPEN_CLIENT_OR_SKIP();
  auto* env = Make("Environment")->AddComponent<RenderSettings>();
  // White ambient light shows each cube in its own colour without a lamp, so any change of colour
  // comes from the fog.
  env->ambientLight = Color::White();
  env->fog = true;
  // Linear fog is absent up to 10 and complete from 40 on. The cubes' front faces, at depths 4.5
  // and 55, lie clear of the ramp on either side.
  env->fogMode = FogMode::Linear;
  env->fogStartDistance = 10;
  env->fogEndDistance = 40;
  env->fogColor = Color(0, 0, 1);
  MakeCamera({0, 0, 0});
  MakeMesh("Near", "cube", Color(1, 0, 0), {-1.2f, 0, 5}, Vec3(1), "Standard");
  MakeMesh("Far", "cube", Color(1, 0, 0), {12, 0, 60}, Vec3(10), "Standard");
  Pixels p = Render();
  // The points aim at the front faces, half a cube nearer than the centres: 5 - 0.5 and 60 - 5.
  EXPECT_TRUE(Near(p.At(ScreenOf({-1.2f, 0, 4.5f})), kRed));
  EXPECT_TRUE(Near(p.At(ScreenOf({12, 0, 55})), kBlue)) << "no fog beyond the end distance";
}

TEST_F(RenderTest, PointLightReachesOnlyItsRange) {
  OPEN_CLIENT_OR_SKIP();
  auto* env = Make("Environment")->AddComponent<RenderSettings>();
  // With black ambient light the lamp is the only source, so an unlit part of the wall must be
  // exactly the background black.
  env->ambientLight = Color::Black();
  MakeCamera({0, 0, -6});
  MakeMesh("Wall", "quad", Color::White(), {0, 0, 0}, {10, 6, 1}, "Standard");
  GameObject* lamp = Make("Lamp");
  lamp->transform()->SetPosition({-2, 0, -0.5f});
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Point;
  // From 0.5 in front of the wall a range of 2 covers a circle of radius sqrt(4 - 0.25), about
  // 1.94. The edge points 1.3 from its centre are inside; the dark point, 4 away, is far outside.
  light->range = 2.0f;
  light->intensity = 2.0f;
  Pixels p = Render();
  const Vec3 lit = p.At(ScreenOf({-2, 0, 0})), beyond = p.At(ScreenOf({2, 0, 0}));
  EXPECT_GT(lit.x, 0.5f);
  EXPECT_TRUE(Near(beyond, kBlack)) << "light beyond its range";
  // The wall is drawn with the light only where it reaches: that part must
  // not be cut short on any side.
  for (Vec3 edge : {Vec3(-3.3f, 0, 0), Vec3(-0.7f, 0, 0), Vec3(-2, 1.3f, 0), Vec3(-2, -1.3f, 0)})
    EXPECT_GT(p.At(ScreenOf(edge)).x, 0.04f) << "no light at " << edge.x << " " << edge.y;
}

TEST_F(RenderTest, SpotLightReachesOnlyItsCone) {
  OPEN_CLIENT_OR_SKIP();
  auto* env = Make("Environment")->AddComponent<RenderSettings>();
  env->ambientLight = Color::Black();
  MakeCamera({0, 0, -6});
  MakeMesh("Wall", "quad", Color::White(), {0, 0, 0}, {10, 6, 1}, "Standard");
  GameObject* lamp = Make("Spot");
  lamp->transform()->SetPosition({0, 0, -2});  // facing +Z, at the wall
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Spot;
  // The range must not be what darkens the outer point: at 1.5 to the side it is only 2.5 from the
  // lamp, but about 37 degrees off the axis.
  light->range = 6.0f;
  light->spotAngle = 40.0f;  // 20 degrees each side: about 0.73 m on the wall
  light->intensity = 2.0f;
  Pixels p = Render();
  EXPECT_GT(p.At(ScreenOf({0, 0, 0})).x, 0.5f);
  EXPECT_TRUE(Near(p.At(ScreenOf({1.5f, 0, 0})), kBlack)) << "light outside its cone";
}

TEST_F(RenderTest, ShadowFallsUnderACaster) {
  OPEN_CLIENT_OR_SKIP();
  auto* sunObj = Make("Sun");
  sunObj->transform()->SetEulerAngles({90, 0, 0});  // straight down
  auto* sun = sunObj->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->shadows = LightShadows::Hard;
  // At full strength the sun adds nothing in the shadow, so the white ground keeps just the
  // ambient 0.2, under the limit of 0.35.
  sun->shadowStrength = 1.0f;
  auto* env = Make("Environment")->AddComponent<RenderSettings>();
  env->ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  // The ground casts no shadow, so only the cube can darken it.
  MakeMesh("Ground", "plane", Color::White(), {0, 0, 0}, Vec3(1), "Standard")->shadowCastingMode = ShadowCastingMode::Off;
  // Under a vertical sun the cube's shadow reaches 0.75 to each side of the origin; the open spot
  // at 2.8 is well clear of it.
  MakeMesh("Caster", "cube", Color::White(), {0, 3, 0}, Vec3(1.5f), "Standard");
  Camera* cam = MakeCamera({0, 1.5f, -6});
  // The camera looks from below the cube's underside at 2.25, so the cube does not hide the
  // shadow.
  cam->transform()->LookAt(Vec3(0, 0, 0));
  Pixels p = Render();
  const Vec3 under = p.At(ScreenOf({0, 0, 0})), open = p.At(ScreenOf({2.8f, 0, 0}));
  EXPECT_GT(open.x, 0.9f);
  EXPECT_LT(under.x, 0.35f) << "the ground under the cube is not in its shadow";
}

TEST_F(RenderTest, ParticlesAndLinesAreDrawn) {
  OPEN_CLIENT_OR_SKIP();
  MakeCamera({0, 0, -5});
  GameObject* sparks = Make("Sparks");
  sparks->transform()->SetPosition({-1.5f, 0, 0});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  // With emission off, Emit(1) makes the only particle. Zero speed and a point shape hold it at
  // the object's position, and its lifetime outlasts the frames rendered.
  ps->emissionEnabled = false;
  ps->shape = ParticleSystemShapeType::Point;
  ps->startSpeed = 0;
  ps->startSize = 1.0f;
  ps->startLifetime = 10;
  ps->Emit(1);
  auto* line = Make("Tracer")->AddComponent<LineRenderer>();
  line->positions = {{0.5f, -1, 0}, {0.5f, 1, 0}};
  // The strip covers x from 0.3 to 0.7 and the particle about -2 to -1, so the last check at 1.5
  // falls on bare background.
  line->startWidth = line->endWidth = 0.4f;
  line->startColor = line->endColor = Color(0, 1, 0);
  Pixels p = Render();
  EXPECT_TRUE(Near(p.At(ScreenOf({-1.5f, 0, 0})), kWhite, 0.05f)) << "no particle billboard";
  EXPECT_TRUE(Near(p.At(ScreenOf({0.5f, 0.3f, 0})), kGreen)) << "no line strip";
  EXPECT_TRUE(Near(p.At(ScreenOf({1.5f, 0, 0})), kBlack));
}

// The outline effect: a line just outside the silhouette of a marked mesh,
// on cameras with the effect only, hidden by what stands in front.
TEST_F(RenderTest, OutlineRingsMarkedMeshesOnCamerasWithTheEffect) {
  OPEN_CLIENT_OR_SKIP();
  const Vec3 kMagenta{1, 0, 1};
  Camera* cam = MakeCamera({0, 0, -5});
  auto* effect = cam->gameObject()->AddComponent<OutlineEffect>();
  effect->width = 8;  // 4 pixels at 360 high
  // The mark is on the parent: the child's mesh is covered.
  GameObject* enemy = Make("Enemy");
  auto* outline = enemy->AddComponent<Outline>();
  outline->color = Color(1, 0, 1);
  MeshRenderer* body = MakeMesh("Body", "cube", Color(1, 0, 0), {0, 0, 0});
  body->transform()->SetParent(enemy->transform(), true);
  MakeMesh("Other", "cube", Color(0, 1, 0), {-2.2f, 0, 0});  // not marked

  auto edgeRight = [&](const Vec3& p) { return ScreenOf(p) + Vec2(2, 0); };
  const Vec2 bodyEdge = edgeRight({0.5f, 0, -0.5f}), bodyFar = ScreenOf({0.5f, 0, -0.5f}) + Vec2(9, 0);
  const Vec2 otherEdge = ScreenOf({-2.7f, 0, -0.5f}) - Vec2(2, 0);  // its left side: the front edge is outermost
  Pixels p = Render();
  EXPECT_TRUE(Near(p.At(bodyEdge), kMagenta)) << "no line round the marked mesh";
  EXPECT_TRUE(Near(p.At(bodyFar), kBlack)) << "the line is wider than asked";
  EXPECT_TRUE(Near(p.At(ScreenOf({0, 0, -0.5f})), kRed)) << "the line covers the mesh itself";
  EXPECT_TRUE(Near(p.At(otherEdge), kBlack)) << "an unmarked mesh got a line";

  outline->SetEnabled(false);
  EXPECT_TRUE(Near(Render().At(bodyEdge), kBlack)) << "a disabled mark still draws";
  outline->SetEnabled(true);
  effect->SetEnabled(false);
  EXPECT_TRUE(Near(Render().At(bodyEdge), kBlack)) << "a camera without the effect draws lines";
  effect->SetEnabled(true);

  // A wall in front hides the line with the mesh.
  MakeMesh("Wall", "quad", Color(0, 0, 1), {0, 0, -1.5f}, {4, 4, 1});
  EXPECT_TRUE(Near(Render().At(bodyEdge), kBlue)) << "the line shows through what is in front";
}

// The scope overlay (the shipped prefab, on an overlay canvas) hides an
// enemy's world-space health bar beyond the lens at every screen shape, and
// lets one inside the lens show.
class ScopeMaskTest : public SdlFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScopeMaskTest, TheScopeMaskHidesWorldSpaceBarsBeyondTheLens) {
  options.width = GetParam().first;
  options.height = GetParam().second;
  OPEN_CLIENT_OR_SKIP();
  Camera* cam = MakeCamera({0, 0, -10}, 20);
  cam->backgroundColor = Color(0.4f, 0.6f, 0.9f, 1);
  // Bars facing the camera: one beside the lens, one inside it above the reticle.
  auto bar = [&](const char* name, Vec3 at) {
    GameObject* go = Make(name);
    auto* rt = go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    rt->sizeDelta = {60, 10};
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(Vec3(0.01f));
    GameObject* fill = Make(std::string(name) + " Fill");
    fill->transform()->SetParent(go->transform(), false);
    auto* frt = fill->AddComponent<RectTransform>();
    frt->anchorMin = {0, 0};
    frt->anchorMax = {1, 1};
    frt->sizeDelta = {0, 0};
    fill->AddComponent<Image>()->color = Color(0, 1, 0, 1);
  };
  // 20 degrees of view at 10 m: the lens (as high as the view) is 3.5 m
  // across; 2.4 m to the side is beyond it at every shape wider than 4:3.
  bar("Beside", {2.4f, 0.8f, 0});
  bar("Inside", {0.6f, 0.6f, 0});
  GameObject* overlay = Make("Controls");
  overlay->AddComponent<RectTransform>();
  overlay->AddComponent<Canvas>()->sortingOrder = 1;
  overlay->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  std::string error;
  auto prefab = Assets::Load<Prefab>("prefabs/ui/ScopeOverlay", &error);
  ASSERT_TRUE(prefab) << error;
  ASSERT_TRUE(Instantiate(prefab, overlay->transform()));
  Pixels p = Render(2);
  const Vec2 beside = ScreenOf({2.4f, 0.8f, 0}), inside = ScreenOf({0.6f, 0.6f, 0});
  ASSERT_LT(beside.x, p.width - 2.0f) << "the bar beside the lens is off the screen: the test sees nothing";
  EXPECT_TRUE(Near(p.At(beside), kBlack)) << "a bar shows beyond the lens";
  EXPECT_TRUE(Near(p.At(inside), kGreen)) << "the bar in the lens is hidden";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScopeMaskTest,
                         ::testing::Values(std::make_pair(640, 360), std::make_pair(800, 360)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" +
                                                       std::to_string(info.param.second); });

}  // namespace
}  // namespace sniper::test
