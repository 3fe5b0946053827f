#pragma once
// Draws the render world with OpenGL 3.3 core: every enabled camera by depth
// (clear flags, viewport rect, culling mask and layer distances as culled by
// RenderWorld), lit meshes with the main directional light's shadow map and
// up to kMaxLights point and spot lights, fog, transparent items blended in
// the world's back-to-front order, particle billboards, and line and trail
// strips. The quality level's render scale and anti-aliasing go through an
// offscreen target that is then blitted to the window.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/GlProgram.h"
#include "platform/backend/sdl/GpuCache.h"
#include "platform/core/Math.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

class Light;
class Material;

struct FrameCounters {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int shadowCasters = 0;
};

class GlRenderer {
 public:
  static constexpr int kMaxLights = 8;

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the programs; false with the reason.
  bool Init(std::string& error);
  // Draws the world into the window's framebuffer (width x height pixels).
  void RenderWorldFrame(RenderWorld& world, int width, int height);

  const FrameCounters& counters() const { return counters_; }
  GpuTextureCache& textures() { return textures_; }
  GpuMeshCache& meshes() { return meshes_; }
  // Frees GPU copies of assets that are gone (called now and then).
  void Collect();

 private:
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };
  struct LightSetup {
    Light* sun = nullptr;
    std::vector<Light*> others;
  };
  struct DynamicVertex {
    float x, y, z, nx, ny, nz, u, v, r, g, b, a;
  };

  void EnsureTarget(Target& t, int width, int height, int samples, bool textureColor);
  void ReleaseTarget(Target& t);
  LightSetup ChooseLights(RenderWorld& world, Camera* reference);
  void RenderShadowMap(RenderWorld& world, Light& sun, Camera& camera);
  void SetFrameUniforms(const CameraView& view, const LightSetup& lights, const RenderEnvironment& env);
  void ApplyMaterial(const Material* material, bool forDynamic);
  void SetLightMask(int layer, const LightSetup& lights);
  void DrawMeshItems(const CameraView& view, const LightSetup& lights);
  void DrawLines(const CameraView& view, const LightSetup& lights);
  void DrawParticles(const CameraView& view, const LightSetup& lights);
  void DrawDynamic(const std::vector<DynamicVertex>& vertices);
  void ClearView(const CameraView& view, const RenderEnvironment& env);

  GlProgram scene_;
  GlProgram shadow_;
  GpuMeshCache meshes_;
  GpuTextureCache textures_;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
  std::vector<DynamicVertex> scratch_;
  std::vector<Vec3> stripPoints_;
  std::vector<float> stripAlong_;

  Target scaled_;    // the scene at the render scale (multisampled when asked)
  Target resolved_;  // multisample resolve at the same size
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;
  bool shadowOn_ = false;
  Mat4 shadowMatrix_{1.0f};
  float scale_ = 1.0f;   // render scale in effect this frame
  int mipBase_ = 0;
  FrameCounters counters_;
};

}  // namespace sniper
