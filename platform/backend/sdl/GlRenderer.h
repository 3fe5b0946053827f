#pragma once
// Draws the render world with OpenGL 3.3 core: every enabled camera by depth
// (clear flags, viewport rect, culling mask and layer distances as culled by
// RenderWorld), lit meshes with the main directional light's shadow map and
// up to kMaxLights point and spot lights an object is within reach of (as
// many as the quality level allows), fog, transparent items blended in
// the world's back-to-front order, particle billboards, and line and trail
// strips, and the outline effect of a camera that has one. The quality level's render scale and anti-aliasing go through an
// offscreen target that is then blitted to the window.
#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/GlProgram.h"
#include "platform/backend/sdl/GpuCache.h"
#include "platform/core/Math.h"
#include "platform/render/OutlineEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

class Light;
class Material;
class Mesh;

struct FrameCounters {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int shadowCasters = 0;
  int renderWidth = 0, renderHeight = 0;  // pixels drawn before the blit to the window (the quality's render scale)
  int shadowMapSize = 0;                  // texels per side of this frame's shadow map; 0: no shadows
};

class GlRenderer {
 public:
  static constexpr int kMaxLights = 4;

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the programs; false with the reason.
  bool Init(std::string& error);
  // Draws the world into the window's framebuffer (width x height pixels).
  void RenderWorldFrame(RenderWorld& world, int width, int height);

  // Drawn into the main camera's view right after its geometry, with its
  // target, viewport and depth buffer bound, given its view-projection (the
  // world-space UI). It may change any GL state; the renderer sets its own again.
  void SetMainViewOverlay(std::function<void(const Mat4& viewProjection)> draw) { mainViewOverlay_ = std::move(draw); }

  const FrameCounters& counters() const { return counters_; }
  GpuTextureCache& textures() { return textures_; }
  GpuMeshCache& meshes() { return meshes_; }
  // Frees GPU copies of assets that are gone (called now and then).
  void Collect();

 private:
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool colorTexture = false;  // else a renderbuffer
  };
  struct PointLight {
    Light* light = nullptr;
    Vec3 position{0};
    float range = 0;
    float color[4] = {}, direction[4] = {};
  };
  struct LightSetup {
    Light* sun = nullptr;
    std::vector<PointLight> others;
  };
  struct DynamicVertex {
    float x, y, z, nx, ny, nz, u, v, r, g, b, a;
  };

  void EnsureTarget(Target& t, int width, int height, int samples, bool withDepth, bool colorTexture);
  void ReleaseTarget(Target& t);
  LightSetup ChooseLights(RenderWorld& world, Camera* reference);
  void RenderShadowMap(RenderWorld& world, Light& sun, Camera& camera);
  // What a material asks of the scene program.
  struct Surface {
    Color color;
    Vec3 emission{0};
    float cutoff = -1.0f;  // < 0: no alpha test
    float gloss = 0.0f;
    bool lit = false;
    GLuint texture = 0;
    bool textured = false;
    Vec4 st{1, 1, 0, 0};   // texture scale xy, offset zw
  };
  // Feature bits of the scene program variants.
  enum : uint32_t {
    kLit = 1, kShadows = 2, kFog = 4, kCutoff = 8, kTexture = 16, kSpecular = 32,
    kVertexColor = 64, kFaceted = 128, kSpots = 256, kPlanar = 512,
    kLightShift = 10,  // then the number of point and spot lights, 0..kMaxLights
    kVariantCount = (1u << kLightShift) * (kMaxLights + 1)
  };
  // What a draw's vertices offer the scene program.
  struct VertexTraits {
    bool colored = true;
    bool faceted = false;
    const Vec3* planeNormal = nullptr;  // (model space) when every vertex has this one
  };
  struct Frame {
    Mat4 viewProjection{1.0f};
    Vec3 eye{0};
    Vec3 ambient{0};
    bool sun = false;
    Vec3 sunDirection{0, -1, 0}, sunColor{0};
    float shadowStrength = 0;
    int fogMode = 0;
    Vec3 fogParams{0}, fogColor{0};
  };

  void PrepareFrame(const CameraView& view, const LightSetup& lights, const RenderEnvironment& env);
  Surface SurfaceOf(const Material* material, bool forDynamic);
  // Binds the variant this draw needs, with this camera's frame values, and
  // sets the surface and per-object values. Returns the program for the model matrix.
  // `bounds` (world) limits the point and spot lights to those in reach.
  // `pointLights` false leaves the point and spot lights out.
  GlProgram& Bind(const Surface& surface, VertexTraits vertices, const glm::mat3& normalMatrix, int layer,
                  bool receiveShadows, const LightSetup& lights, const Bounds* bounds, bool pointLights = true);
  // The window pixels (x, y, width, height) of the part of `bounds` within reach
  // of a point or spot light, when that is a small part of the object on
  // screen; false when the object is better drawn with its lights all over.
  bool LitPixels(const Bounds& bounds, int layer, const LightSetup& lights, int rect[4]) const;
  GlProgram& Variant(uint32_t bits);
  void DrawMeshItems(const CameraView& view, const LightSetup& lights);
  // The outline effect of the view's camera, over its meshes.
  void DrawOutlines(const CameraView& view);
  void DrawLines(const CameraView& view, const LightSetup& lights);
  void DrawParticles(const CameraView& view, const LightSetup& lights);
  void DrawDynamic(const std::vector<DynamicVertex>& vertices);
  void ClearView(const CameraView& view, const RenderEnvironment& env);

  struct SceneVariant {
    std::unique_ptr<GlProgram> program;
    bool failed = false;
    uint64_t frameSerial = 0;  // the frame values it holds
  };
  SceneVariant variants_[kVariantCount];
  GlProgram* current_ = nullptr;
  Frame frame_;
  uint64_t frameSerial_ = 0;
  GlProgram shadow_;
  GlProgram blit_;
  GlProgram outline_;
  std::vector<OutlineDraw> outlines_;
  GLuint emptyVao_ = 0;
  GpuMeshCache meshes_;
  GpuTextureCache textures_;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
  std::vector<DynamicVertex> scratch_;
  struct Ordered {
    const DrawItem* item;
    const GpuMesh* gpu;
  };
  std::vector<Ordered> order_;
  int viewport_[4] = {0, 0, 1, 1};  // of the camera being drawn
  std::vector<Vec3> stripPoints_;
  std::vector<float> stripAlong_;

  Target scaled_;    // the scene at the render scale (multisampled when asked)
  Target resolved_;  // multisample resolve at the same size, as a texture
  struct Caster {
    const GpuMesh* gpu;
    const Mesh* mesh;
    uint32_t revision;
    Mat4 model;
  };
  std::vector<Caster> casters_;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;
  uint64_t shadowSignature_ = 0;  // of the casters and box the map was drawn with
  bool shadowOn_ = false;
  Mat4 shadowMatrix_{1.0f};
  float scale_ = 1.0f;   // render scale in effect this frame
  int mipBase_ = 0;
  FrameCounters counters_;
  std::function<void(const Mat4&)> mainViewOverlay_;
};

}  // namespace sniper
