/*
 * Draws the world with OpenGL. RenderWorldFrame takes the camera views, picks the lights,
 * refreshes the sun's shadow map, draws meshes, outlines, lines and particles for each view, and
 * stretches the picture over the window when it was drawn offscreen. Mesh, line and particle draws
 * go through Bind, which reduces surface, bounds and lights to feature bits, and Variant, which
 * builds the matching shader on first use. current_ and frameSerial_ record what GL has already
 * been given, so code that switches programs must clear current_. Init has to succeed before the
 * first frame.
 */
#include "platform/backend/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/TrailRenderer.h"

namespace sniper {

namespace {

// Drawn where a renderer's material slot is empty, so the hole is obvious.
constexpr Color kErrorColor{1.0f, 0.0f, 1.0f, 1.0f};

// This unit is kept active between draws, because Bind binds the surface's texture without
// choosing a unit.
constexpr GLint kMainTexUnit = 0;
// Below this a material's highlight is too faint to pay for per pixel.
constexpr float kSpecularGloss = 0.25f;
// With a unit of its own the shadow map stays bound while the main texture changes from draw to
// draw.
constexpr GLint kShadowTexUnit = 1;
// From this render scale up a scene pixel covers at most 1.25 window pixels
// a side: picked whole it stays sharp (a row or column in four or more shows
// twice), where blending four of them only blurs the picture and costs a
// software rasterizer as much again as the copy itself.
constexpr float kSharpUpscaleFrom = 0.8f;

// A layer outside 0 to 31 matches no mask, which also keeps the shift within range. Mask 5 holds
// layers 0 and 2.
bool LayerIn(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// The draw item has only a plain pointer, while the mesh cache is asked with a shared one, so it
// is fetched from the filter. Null when the filter no longer holds the item's mesh; callers then
// skip the item.
std::shared_ptr<Mesh> SharedMeshOf(const DrawItem& item) {
  if (!item.renderer || item.renderer->kind() != RendererKind::Mesh) return nullptr;
  auto* filter = item.renderer->GetComponent<MeshFilter>();
  if (!filter || filter->mesh.get() != item.mesh) return nullptr;
  return filter->mesh;
}

// Blend state of a material; returns whether it writes depth.
bool ApplyBlend(BlendMode mode, bool transparentQueue) {
  switch (mode) {
    case BlendMode::AlphaBlend:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.5 + 0.5 *
      // 0.5 = 0.75, where the colour factors would leave 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return false;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds light to the colour and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      return false;
    case BlendMode::Opaque:
    case BlendMode::Cutout:
      break;
  }
  if (transparentQueue) {
    // An opaque shader moved into the transparent queue still blends by alpha.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return false;
  }
  glDisable(GL_BLEND);
  return true;
}

// Each name is defined as 0 or 1, since the shaders test values rather than existence. The names
// must stay in the order of the feature bits, with the light count from bit 10 up: 0x801 gives LIT
// 1, LIGHTS 2 and 0 for the rest.
std::string DefinesFor(uint32_t bits) {
  std::string d;
  const char* names[] = {"LIT",      "SHADOWS",      "FOG",     "CUTOFF", "TEXTURE",
                         "SPECULAR", "VERTEX_COLOR", "FACETED", "SPOTS",  "PLANAR"};
  for (int i = 0; i < 10; ++i) d += Str("#define ", names[i], " ", (bits >> i) & 1u, "\n");
  return d + Str("#define LIGHTS ", bits >> 10, "\n");
}

// Measures to the box's nearest point; a centre inside the box has distance zero and touches.
bool SphereTouchesBox(const Vec3& c, float r, const Bounds& b) {
  const Vec3 nearest = glm::clamp(c, b.min(), b.max());
  return glm::dot(nearest - c, nearest - c) <= r * r;
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Deletes GL objects, so the context must still be current.
GlRenderer::~GlRenderer() {
  ReleaseTarget(scaled_);
  ReleaseTarget(resolved_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
}

bool GlRenderer::Init(std::string& error) {
  // The plainest and the fullest variants up front, so a driver that cannot
  // build the programs fails here; the rest are built when first needed.
  constexpr uint32_t kFullest =
      kLit | kShadows | kFog | kCutoff | kTexture | kSpecular | kVertexColor | kSpots | (kMaxLights << kLightShift);
  // Entry 0 has to exist before anything is drawn, because Variant falls back to it when another
  // build fails.
  for (uint32_t bits : {0u, kFullest, kFullest | kFaceted, kFullest | kFaceted | kPlanar}) {
    SceneVariant& v = variants_[bits];
    v.program = std::make_unique<GlProgram>();
    if (!v.program->Build("scene", DefinesFor(bits), GlShaders::kSceneVertex, GlShaders::kSceneFragment, error)) return false;
    v.program->Use();
    // A sampler's unit is stored in the program, so setting it once is enough. The two must
    // differ: GL rejects a draw in which a plain and a shadow sampler share a unit.
    glUniform1i(v.program->Uniform("uMainTex"), kMainTexUnit);
    glUniform1i(v.program->Uniform("uShadowMap"), kShadowTexUnit);
  }
  if (!shadow_.Build("shadow", GlShaders::kShadowVertex, GlShaders::kShadowFragment, error)) return false;
  if (!blit_.Build("blit", GlShaders::kBlitVertex, GlShaders::kBlitFragment, error)) return false;
  if (!outline_.Build("outline", GlShaders::kOutlineVertex, GlShaders::kOutlineFragment, error)) return false;
  blit_.Use();
  glUniform1i(blit_.Uniform("uImage"), 0);
  // A core profile draws nothing without a vertex array bound, even for the blit triangle, which
  // makes its corners from gl_VertexID.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  // Twelve floats per vertex: position at 0, normal at 3, texture coordinates at 6, colour at 8.
  // PushQuad fills them in this order and the attribute numbers are the shader's locations.
  const GLsizei stride = sizeof(DynamicVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void GlRenderer::Collect() {
  meshes_.Collect();
  textures_.Collect();
}

// The colour name may belong to a texture or a renderbuffer, and colorTexture says which delete
// applies. The reset at the end makes a second call harmless.
void GlRenderer::ReleaseTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color && t.colorTexture) glDeleteTextures(1, &t.color);
  else if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target();
}

// Keeps the target while size, samples and colour kind match. withDepth is not compared, so a
// target must be given the same value each time, as scaled_ and resolved_ are. A rebuild leaves
// the framebuffer bound and a reuse does not, so callers bind it themselves.
void GlRenderer::EnsureTarget(Target& t, int width, int height, int samples, bool withDepth, bool colorTexture) {
  if (t.fbo && t.width == width && t.height == height && t.samples == samples && t.colorTexture == colorTexture) return;
  ReleaseTarget(t);
  t.width = width;
  t.height = height;
  t.samples = samples;
  t.colorTexture = colorTexture;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (colorTexture) {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at the picture's edge would mix in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  if (withDepth) {
    // Depth takes the colour's sample count; GL treats a framebuffer with differing counts as
    // incomplete.
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error(Str("render target ", width, "x", height, " with ", samples, " samples is incomplete"));
}

// Keeps the strongest directional light as the sun and ranks the rest as seen from the reference
// camera, or from the origin without one. The choice is made once and shared by all views of the
// frame.
GlRenderer::LightSetup GlRenderer::ChooseLights(RenderWorld& world, Camera* reference) {
  LightSetup s;
  const Vec3 eye = reference ? reference->transform()->position() : Vec3(0);
  std::vector<std::pair<float, Light*>> ranked;
  for (Light* l : world.lights()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
    if (l->type == LightType::Directional) {
      if (!s.sun || l->intensity > s.sun->intensity) s.sun = l;
    } else {
      // Brighter and nearer lights first, as far as the quality level allows.
      float d = glm::length(l->transform()->position() - eye);
      // Intensity 1 and range 10 at distance 4 scores 10 / 5 = 2, ahead of intensity 2 and range
      // 10 at distance 19, which scores 20 / 20 = 1.
      ranked.push_back({l->intensity * l->range / (1.0f + d), l});
    }
  }
  std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // The upper limit also matters to Bind, whose arrays have kMaxLights entries.
  const int budget = std::clamp(QualitySettings::pixelLightCount(), 0, kMaxLights);
  for (auto& [score, l] : ranked) {
    if (static_cast<int>(s.others.size()) >= budget) break;
    PointLight p;
    p.light = l;
    p.position = l->transform()->position();
    p.range = l->range;
    const Vec3 d = glm::normalize(l->direction());
    p.color[0] = l->color.r * l->intensity, p.color[1] = l->color.g * l->intensity, p.color[2] = l->color.b * l->intensity;
    // The shader takes a value under 0.5 for a spot light, so the enum's numbers are part of this
    // contract.
    p.color[3] = static_cast<float>(l->type);
    // The shader compares the angle off the axis, hence half the cone: a spotAngle of 60 becomes
    // 30.
    p.direction[0] = d.x, p.direction[1] = d.y, p.direction[2] = d.z, p.direction[3] = l->spotAngle * 0.5f;
    s.others.push_back(p);
  }
  return s;
}

// Fits an orthographic box around the near part of the view, lists the casters in it and redraws
// the map only if their signature changed. shadowMatrix_ is set before that early return. A redraw
// leaves the shadow framebuffer bound and culling off, which RenderWorldFrame puts right
// afterwards.
void GlRenderer::RenderShadowMap(RenderWorld& world, Light& sun, Camera& camera) {
  const QualityLevel& q = QualitySettings::current();
  const int size = std::clamp(q.shadowResolution, 128, 4096);
  if (size != shadowSize_) {
    if (!shadowMap_) glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map's edges nothing casts: the border is the far plane.
    const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    // The texture then answers with a comparison instead of a depth: 1 where the tested depth is
    // no farther than the stored one, which the fragment shader reads as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, so GL must be told not to draw to or read from one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
    // The new storage holds no depths yet, so the signature of the old map must not count as a
    // match.
    shadowSignature_ = 0;
  }

  // A box around the part of the view within the shadow distance.
  const float distance = std::min(q.shadowDistance, camera.farClipPlane);
  const Vec3 eye = camera.transform()->position(), fwd = camera.transform()->forward();
  const float halfFov = glm::radians(camera.fieldOfView * 0.5f);
  // Takes half the distance or half the view's width at that distance, whichever is more, and a
  // tenth on top. For 40 m, 60 degrees and aspect 1.5 this is 0.5 * 40 * 1.732 * 1.1, about 38 m.
  const float radius = 0.5f * distance * std::max(1.0f, 2.0f * std::tan(halfFov) * std::max(camera.aspect(), 1.0f)) * 1.1f;
  Vec3 center = eye + fwd * (distance * 0.5f);
  const Vec3 dir = glm::normalize(sun.direction());
  // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical sun uses
  // the z axis.
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Whole texels of movement only, so shadow edges do not crawl as the view turns.
  Mat4 lightRot = glm::lookAt(Vec3(0), dir, up);
  Vec3 ls = Vec3(lightRot * Vec4(center, 1.0f));
  // With radius 32 and a 1024 map a texel is 0.0625 m, and x = 5.10 snaps down to 81 texels,
  // 5.0625.
  const float texel = 2.0f * radius / static_cast<float>(size);
  ls.x = std::floor(ls.x / texel) * texel;
  ls.y = std::floor(ls.y / texel) * texel;
  center = Vec3(glm::inverse(lightRot) * Vec4(ls, 1.0f));
  const float depthReach = radius + 100.0f;  // casters up to 100 m towards the light still cast
  Mat4 view = glm::lookAt(center - dir * depthReach, center, up);
  // The eye stands depthReach before the centre and the far plane lies one radius behind it: 138
  // and 176 for a radius of 38.
  Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, depthReach + radius);
  Mat4 lightVP = proj * view;
  // Maps clip space to texture space on all three axes: -1 goes to 0 and 1 to 1. The scale is
  // applied first, then the shift.
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  shadowMatrix_ = bias * lightVP;

  // The casters inside the light's box, with what decides their shadow.
  casters_.clear();
  for (Renderer* r : world.renderers()) {
    if (r->kind() != RendererKind::Mesh || !r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::Off)
      continue;
    if (!LayerIn(sun.cullingMask, r->gameObject()->layer())) continue;
    Bounds b;
    if (!r->WorldBounds(b)) continue;
    const Vec3 inLight = Vec3(view * Vec4(b.center, 1.0f));
    // The bounds count as a sphere around their centre, so a caster partly inside the box is kept.
    // Only the sideways axes are tested, not the depth.
    const float reach = radius + glm::length(b.extents);
    if (std::fabs(inLight.x) > reach || std::fabs(inLight.y) > reach) continue;
    auto* filter = r->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) continue;
    // One opaque part, or an empty material slot, makes the whole mesh cast, since the map draws
    // the full index buffer. A mesh with nothing but transparent parts casts no shadow.
    bool anyOpaque = false;
    for (int i = 0; i < filter->mesh->subMeshCount(); ++i) {
      const Material* m = r->MaterialForSubMesh(i);
      if (!m || !m->isTransparent()) anyOpaque = true;
    }
    if (!anyOpaque) continue;
    const GpuMesh* gm = meshes_.Get(filter->mesh);
    if (!gm) continue;
    casters_.push_back({gm, filter->mesh.get(), filter->mesh->revision, r->transform()->localToWorldMatrix()});
  }
  counters_.shadowCasters = static_cast<int>(casters_.size());

  // Nothing that casts has moved and the box is where it was: last frame's map still holds.
  uint64_t signature = 1469598103934665603ull;
  // Bytes are folded in order, so the same casters listed in another order also cause a redraw.
  // Values are hashed as raw memory, so a type with padding should not be passed in.
  auto mix = [&](const void* data, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) signature = (signature ^ bytes[i]) * 1099511628211ull;
  };
  mix(&lightVP, sizeof lightVP);
  mix(&size, sizeof size);
  for (const Caster& c : casters_) {
    // Address and revision stand for the geometry: a change to the vertices that leaves the
    // revision alone keeps the old shadow.
    mix(&c.mesh, sizeof c.mesh);
    mix(&c.revision, sizeof c.revision);
    mix(&c.model, sizeof c.model);
  }
  if (signature == shadowSignature_) return;
  shadowSignature_ = signature;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  // A scissor left on would cut the clear as well as the draws.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);  // without it GL writes no depth at all
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so it has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides cast, so open or mirrored meshes need no special care here.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light. Together with the bias in the scene's vertex
  // shader this keeps lit surfaces from shadowing themselves.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  // The shadow program is now in use, so the next call to Variant must switch back.
  current_ = nullptr;
  glUniformMatrix4fv(shadow_.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightVP));
  const GLint modelLoc = shadow_.Uniform("uModel");
  for (const Caster& c : casters_) {
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(c.model));
    glBindVertexArray(c.gpu->vao);
    glDrawElements(GL_TRIANGLES, c.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++counters_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Returns the program for these bits, in use and holding the current camera's values. A variant
// that fails to build is marked and logged once, not tried again for each draw.
GlProgram& GlRenderer::Variant(uint32_t bits) {
  SceneVariant* v = &variants_[bits];
  if (!v->program && !v->failed) {
    auto p = std::make_unique<GlProgram>();
    std::string error;
    if (p->Build("scene", DefinesFor(bits), GlShaders::kSceneVertex, GlShaders::kSceneFragment, error)) {
      p->Use();
      glUniform1i(p->Uniform("uMainTex"), kMainTexUnit);
      glUniform1i(p->Uniform("uShadowMap"), kShadowTexUnit);
      v->program = std::move(p);
    } else {
      Log::Error(error);
      v->failed = true;
    }
  }
  if (v->failed) v = &variants_[0];  // plain colour rather than nothing
  GlProgram& p = *v->program;
  if (current_ != &p) {
    p.Use();
    current_ = &p;
  }
  // Uniform values stay with their program, so each one is refreshed when the serial has moved on.
  // PrepareFrame raises it per view, so a second camera does not inherit the first one's matrices.
  if (v->frameSerial != frameSerial_) {
    // This camera's values, once per program and camera.
    v->frameSerial = frameSerial_;
    const Frame& f = frame_;
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform3f(p.Uniform("uCameraPosition"), f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(p.Uniform("uAmbient"), f.ambient.x, f.ambient.y, f.ambient.z);
    glUniform3f(p.Uniform("uSunDirection"), f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
    glUniform3f(p.Uniform("uSunColor"), f.sunColor.x, f.sunColor.y, f.sunColor.z);
    glUniform1f(p.Uniform("uShadowStrength"), f.shadowStrength);
    glUniform1f(p.Uniform("uShadowDistance"), QualitySettings::shadowDistance());
    glUniform1i(p.Uniform("uFogMode"), f.fogMode);
    glUniform3f(p.Uniform("uFogParams"), f.fogParams.x, f.fogParams.y, f.fogParams.z);
    glUniform3f(p.Uniform("uFogColor"), f.fogColor.x, f.fogColor.y, f.fogColor.z);
  }
  return p;
}

// Gathers what Variant uploads for one camera, so it must run before that view's draws and after
// the shadow map exists. Without a sun the earlier direction and colour stay in place but go
// unused, as Bind then sets uSunOn to 0.
void GlRenderer::PrepareFrame(const CameraView& view, const LightSetup& lights, const RenderEnvironment& env) {
  ++frameSerial_;
  current_ = nullptr;
  Frame& f = frame_;
  f.viewProjection = view.projection * view.view;
  f.eye = view.camera->transform()->position();
  const float ai = env.ambientIntensity;
  f.ambient = Vec3(env.ambientLight.r, env.ambientLight.g, env.ambientLight.b) * ai;
  f.sun = lights.sun != nullptr;
  if (lights.sun) {
    const Light& s = *lights.sun;
    f.sunDirection = glm::normalize(s.direction());
    f.sunColor = Vec3(s.color.r, s.color.g, s.color.b) * s.intensity;
    f.shadowStrength = Mathf::Clamp01(s.shadowStrength);
  }
  // 0 means no fog, and Bind then leaves the fog code out.
  f.fogMode = env.fog ? static_cast<int>(env.fogMode) : 0;
  f.fogParams = Vec3(env.fogDensity, env.fogStartDistance, env.fogEndDistance);
  f.fogColor = Vec3(env.fogColor.r, env.fogColor.g, env.fogColor.b);
  glActiveTexture(GL_TEXTURE0 + kShadowTexUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Back to the main unit, or the next texture bound by Bind would replace the shadow map.
  glActiveTexture(GL_TEXTURE0 + kMainTexUnit);
}

// Chooses the cheapest variant that still draws the surface right, then sets the values that
// differ per draw. Null bounds count as reaching from the eye to infinity, so shadows, fog and
// lights are not ruled out by distance. An unlit surface gets no lights, shadow or fog.
GlProgram& GlRenderer::Bind(const Surface& s, VertexTraits vertices, const glm::mat3& normalMatrix, int layer,
                            bool receiveShadows, const LightSetup& lights, const Bounds* bounds, bool pointLights) {
  const bool sunOn = lights.sun && LayerIn(lights.sun->cullingMask, layer);
  uint32_t bits = 0;
  const PointLight* reaching[kMaxLights];
  int n = 0;
  if (s.lit) {
    bits |= kLit;
    // An object wholly beyond the shadow distance gets no shadow, one wholly
    // nearer than where linear fog starts gets no fog.
    float nearest = 0.0f, farthest = INFINITY;
    if (bounds) {
      const Vec3 closest = glm::clamp(frame_.eye, bounds->min(), bounds->max());
      nearest = glm::length(closest - frame_.eye);
      // The farthest corner takes the more distant side on each axis: for a box from 10 to 20 and
      // an eye at 14 that is 6, while the nearest distance on that axis is 0.
      farthest = glm::length(glm::max(glm::abs(bounds->min() - frame_.eye), glm::abs(bounds->max() - frame_.eye)));
    }
    if (shadowOn_ && sunOn && receiveShadows && nearest < QualitySettings::shadowDistance()) bits |= kShadows;
    // Only linear fog has a distance at which it starts; the exponential kinds begin at the eye.
    if (frame_.fogMode != 0 && !(frame_.fogMode == static_cast<int>(FogMode::Linear) && farthest <= frame_.fogParams.y))
      bits |= kFog;
    if (s.gloss > kSpecularGloss) bits |= kSpecular;
    for (const PointLight& l : lights.others) {
      if (!pointLights) break;
      // The count is tested first, so the arrays cannot overflow.
      if (n == kMaxLights || !LayerIn(l.light->cullingMask, layer)) continue;
      if (bounds && !SphereTouchesBox(l.position, l.range, *bounds)) continue;
      if (l.light->type == LightType::Spot) bits |= kSpots;
      reaching[n++] = &l;
    }
    bits |= static_cast<uint32_t>(n) << kLightShift;
    if (vertices.faceted) bits |= kFaceted;
    // A planar mesh sets the faceted bit as well, because the shaders drop the interpolated normal
    // on FACETED alone.
    if (vertices.planeNormal) bits |= kFaceted | kPlanar;
  }
  if (vertices.colored) bits |= kVertexColor;
  if (s.cutoff >= 0.0f) bits |= kCutoff;
  if (s.textured) bits |= kTexture;
  GlProgram& p = Variant(bits);
  if (n > 0) {
    float pos[kMaxLights * 4], col[kMaxLights * 4], dir[kMaxLights * 4];
    for (int i = 0; i < n; ++i) {
      const PointLight& l = *reaching[i];
      pos[i * 4 + 0] = l.position.x, pos[i * 4 + 1] = l.position.y, pos[i * 4 + 2] = l.position.z;
      // The shader fades by (1 - d^2 / range^2) squared: range 10 at distance 5 gives 0.75 * 0.75
      // = 0.5625. The lower limit keeps a range of zero from dividing by zero.
      pos[i * 4 + 3] = 1.0f / std::max(l.range * l.range, 1e-8f);
      std::copy(l.color, l.color + 4, col + i * 4);
      std::copy(l.direction, l.direction + 4, dir + i * 4);
    }
    glUniform4fv(p.Uniform("uLightPosition[0]"), n, pos);
    glUniform4fv(p.Uniform("uLightColor[0]"), n, col);
    glUniform4fv(p.Uniform("uLightDirection[0]"), n, dir);
  }
  // Set for each draw, since the sun's mask is checked against the object's own layer.
  glUniform1i(p.Uniform("uSunOn"), sunOn ? 1 : 0);
  if (bits & kPlanar) {
    // One normal: the sun's diffuse light is the same all over.
    Vec3 sun(0);
    if (sunOn && frame_.sun) {
      const Vec3 n = glm::normalize(normalMatrix * *vertices.planeNormal);
      sun = frame_.sunColor * std::max(glm::dot(n, -frame_.sunDirection), 0.0f);
    }
    glUniform3f(p.Uniform("uPlaneSun"), sun.x, sun.y, sun.z);
  }
  glUniform4f(p.Uniform("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
  glUniform3f(p.Uniform("uEmission"), s.emission.x, s.emission.y, s.emission.z);
  glUniform1f(p.Uniform("uCutoff"), s.cutoff);
  glUniform1f(p.Uniform("uGloss"), s.gloss);
  glUniform4f(p.Uniform("uMainST"), s.st.x, s.st.y, s.st.z, s.st.w);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  return p;
}

// Turns a material's properties into shader inputs. forDynamic switches lighting off for lines and
// particles, and with it shadows and fog.
GlRenderer::Surface GlRenderer::SurfaceOf(const Material* m, bool forDynamic) {
  Surface s;
  s.color = kErrorColor;
  // An untextured surface still has a valid texture to bind.
  s.texture = textures_.White();
  if (!m) return s;
  if (m->HasProperty("_Color")) {
    s.color = m->GetColor("_Color");
  } else if (m->HasProperty("_TintColor")) {
    // Particle tints are authored around mid-grey: 0.5 shows the texture as is.
    Color t = m->GetColor("_TintColor");
    s.color = Color(t.r * 2, t.g * 2, t.b * 2, t.a * 2);
  } else if (m->HasProperty("_Tint")) {
    Color t = m->GetColor("_Tint");
    // Here only the colour is doubled; _TintColor doubles its alpha too, so an alpha of 0.5 stays
    // 0.5 here and becomes 1 there.
    s.color = Color(t.r * 2, t.g * 2, t.b * 2, t.a);
  } else {
    s.color = Color::White();
  }
  if (m->HasProperty("_EmissionColor")) {
    Color e = m->GetColor("_EmissionColor");
    s.emission = Vec3(e.r, e.g, e.b);
  }
  if (m->blendMode() == BlendMode::Cutout) s.cutoff = m->HasProperty("_Cutoff") ? m->GetFloat("_Cutoff") : 0.5f;
  s.gloss = m->HasProperty("_Glossiness") ? m->GetFloat("_Glossiness") : 0.0f;
  s.lit = m->shader().lit && !forDynamic;
  if (m->HasProperty("_MainTex")) {
    s.texture = textures_.Get(m->GetTexture("_MainTex"), mipBase_);
    // Multiplying by white changes nothing, so the variant without a texture read does instead.
    s.textured = s.texture != textures_.White();
    Vec2 sc = m->GetTextureScale("_MainTex"), o = m->GetTextureOffset("_MainTex");
    s.st = Vec4(sc.x, sc.y, o.x, o.y);
  }
  return s;
}

// The caller sets the scissor to the view first, so a second camera clears only its own rectangle.
// Depth alone keeps the picture underneath, and Skybox fills with the plain sky colour.
void GlRenderer::ClearView(const CameraView& view, const RenderEnvironment& env) {
  const Camera& cam = *view.camera;
  GLbitfield bits = 0;
  Color c = env.skyColor;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    case CameraClearFlags::SolidColor:
      bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      c = cam.backgroundColor;
      break;
    case CameraClearFlags::Depth:
      bits = GL_DEPTH_BUFFER_BIT;
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  if (!bits) return;
  glClearColor(c.r, c.g, c.b, 1.0f);
  // The last view's particles may have left depth writes off, and glClear would then skip the
  // depth.
  glDepthMask(GL_TRUE);
  glClear(bits);
}

// Finds the scissor rectangle of the part that lights reach, in framebuffer pixels. False means
// the object should be drawn once with its lights: none reaches it, the part has no usable
// rectangle or it is too large to gain from a split.
bool GlRenderer::LitPixels(const Bounds& bounds, int layer, const LightSetup& lights, int rect[4]) const {
  // The part of the box that some light reaches: the box clipped to each light's cube.
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (const PointLight& l : lights.others) {
    if (!LayerIn(l.light->cullingMask, layer) || !SphereTouchesBox(l.position, l.range, bounds)) continue;
    // On one axis, a box from 0 to 20 with a light at 5 of range 3 gives 2 to 8; several lights
    // widen this to one box around them all.
    lo = glm::min(lo, glm::max(bounds.min(), l.position - Vec3(l.range)));
    hi = glm::max(hi, glm::min(bounds.max(), l.position + Vec3(l.range)));
  }
  // No light touched the box, so lo and hi are still at their starting infinities.
  if (lo.x > hi.x) return false;
  // Screen rectangles in pixels of the viewport; a box reaching behind the eye has none.
  auto project = [&](const Vec3& mn, const Vec3& mx, float out[4]) {
    out[0] = out[1] = INFINITY;
    out[2] = out[3] = -INFINITY;
    for (int i = 0; i < 8; ++i) {
      const Vec4 c = frame_.viewProjection * Vec4(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z, 1.0f);
      // Dividing by a w near or below zero would throw the corner to the wrong side of the screen.
      if (c.w < 1e-3f) return false;
      const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(viewport_[2]);
      const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(viewport_[3]);
      out[0] = std::min(out[0], x), out[1] = std::min(out[1], y), out[2] = std::max(out[2], x), out[3] = std::max(out[3], y);
    }
    // A box off the screen ends up with its minimum past its maximum, which the areas below count
    // as zero.
    out[0] = std::max(out[0], 0.0f), out[1] = std::max(out[1], 0.0f);
    out[2] = std::min(out[2], static_cast<float>(viewport_[2])), out[3] = std::min(out[3], static_cast<float>(viewport_[3]));
    return true;
  };
  float lit[4], all[4];
  if (!project(lo, hi, lit)) return false;
  // If the whole box has no rectangle, because it reaches behind the eye, the viewport's area
  // stands in for it.
  const float allArea = project(bounds.min(), bounds.max(), all)
                            ? std::max(all[2] - all[0], 0.0f) * std::max(all[3] - all[1], 0.0f)
                            : static_cast<float>(viewport_[2]) * static_cast<float>(viewport_[3]);
  // With 100,000 pixels in all, a lit part of 30,000 is split off and one of 40,000 is not.
  const float litArea = std::max(lit[2] - lit[0], 0.0f) * std::max(lit[3] - lit[1], 0.0f);
  // Drawing the lit part again costs its pixels twice over.
  if (litArea > 0.35f * allArea) return false;
  // Rounded outward with a pixel to spare, so the lit pass cannot miss an edge pixel. The
  // viewport's corner is added afterwards because glScissor counts from the framebuffer's corner.
  const int x0 = std::max(0, static_cast<int>(std::floor(lit[0])) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(lit[1])) - 1);
  const int x1 = std::min(viewport_[2], static_cast<int>(std::ceil(lit[2])) + 1);
  const int y1 = std::min(viewport_[3], static_cast<int>(std::ceil(lit[3])) + 1);
  rect[0] = viewport_[0] + x0;
  rect[1] = viewport_[1] + y0;
  rect[2] = std::max(0, x1 - x0);
  rect[3] = std::max(0, y1 - y0);
  return true;
}

void GlRenderer::DrawMeshItems(const CameraView& view, const LightSetup& lights) {
  // Opaque items nearest first within their queue, so hidden pixels fail the
  // depth test before they are shaded, and flat ones (floors, walls) after
  // the rest of their queue: they hide little but are hidden by much.
  // Blended ones keep the world's back-to-front order.
  order_.clear();
  for (const DrawItem& item : view.items) {
    if (item.renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    const GpuMesh* gm = meshes_.Get(SharedMeshOf(item));
    if (!gm) continue;
    order_.push_back({&item, gm});
  }
  // Sorting stops at the first blended item, so the view must list no opaque item after it.
  auto firstBlended = std::find_if(order_.begin(), order_.end(),
                                   [](const Ordered& o) { return o.item->queue >= RenderQueue::FirstTransparent; });
  std::stable_sort(order_.begin(), firstBlended, [](const Ordered& a, const Ordered& b) {
    if (a.item->queue != b.item->queue) return a.item->queue < b.item->queue;
    // True only when b is the flat one, which puts flat meshes last.
    if (a.gpu->planar != b.gpu->planar) return b.gpu->planar;
    return a.item->depth < b.item->depth;
  });
  const Material* lastMaterial = nullptr;
  Surface surface;
  bool first = true;
  for (const Ordered& o : order_) {
    const DrawItem& item = *o.item;
    const GpuMesh* gm = o.gpu;
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    // A part that reaches past the uploaded indices is skipped; drawing it would read beyond the
    // buffer.
    if (sub.indexCount == 0 || sub.indexStart + sub.indexCount > static_cast<uint32_t>(gm->indexCount)) continue;

    const bool transparent = item.queue >= RenderQueue::FirstTransparent;
    // Blend state and surface are kept while the material repeats. The flag is needed because an
    // empty slot is null, just like lastMaterial at the start.
    if (first || item.material != lastMaterial) {
      const bool writesDepth = ApplyBlend(item.material ? item.material->blendMode() : BlendMode::Opaque, transparent);
      glDepthMask(writesDepth ? GL_TRUE : GL_FALSE);
      surface = SurfaceOf(item.material, false);
      lastMaterial = item.material;
      first = false;
    }
    Bounds bounds;
    const bool haveBounds = item.renderer->WorldBounds(bounds);
    const int layer = item.renderer->gameObject()->layer();
    // A large opaque object that a light reaches in a small part is drawn
    // without the light, then that part again with it: the light's sums run
    // only where they can add anything.
    int litRect[4];
    const bool split = !transparent && surface.lit && haveBounds && !lights.others.empty() &&
                       LitPixels(bounds, layer, lights, litRect);
    const Mat4& model = item.localToWorld;
    glm::mat3 basis(model);
    // The inverse transpose keeps normals at right angles to the surface when the scale differs
    // between axes.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(basis));
    // A mirroring scale turns the winding over.
    glFrontFace(glm::determinant(basis) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(gm->vao);
    // A split object is drawn whole without point and spot lights, then again inside litRect with
    // them. The second pass lands on equal depths, which LEQUAL lets through, and so replaces the
    // first pass's pixels.
    for (int pass = 0; pass < (split ? 2 : 1); ++pass) {
      if (pass == 1) {
        if (litRect[2] == 0 || litRect[3] == 0) break;
        glScissor(litRect[0], litRect[1], litRect[2], litRect[3]);
      }
      GlProgram& p = Bind(surface, {gm->colored, gm->faceted, gm->planar ? &gm->normal : nullptr}, normalMatrix,
                          layer, item.renderer->receiveShadows, lights, haveBounds ? &bounds : nullptr,
                          !split || pass == 1);
      glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)));
      ++counters_.drawCalls;
      counters_.triangles += static_cast<int>(sub.indexCount / 3);
    }
    // The full view's scissor must return before the next object is drawn.
    if (split) glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }
  glFrontFace(GL_CW);
}

// Runs after the meshes, whose depths hide all but the rim of the pushed-out faces.
void GlRenderer::DrawOutlines(const CameraView& view) {
  OutlineEffect::Gather(view, outlines_);
  if (outlines_.empty()) return;
  const OutlineEffect* effect = OutlineEffect::Of(view.camera);
  outline_.Use();
  current_ = nullptr;
  const Mat4 viewProjection = view.projection * view.view;
  glUniformMatrix4fv(outline_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Half the view turns clip distances into pixels: at 800 wide, 0.01 is 4 pixels, so the
  // outline's width does not depend on the resolution.
  glUniform2f(outline_.Uniform("uHalfView"), static_cast<float>(viewport_[2]) * 0.5f,
              static_cast<float>(viewport_[3]) * 0.5f);
  glUniform1f(outline_.Uniform("uWidth"), effect->PixelWidth(viewport_[3]));
  const GLint modelLoc = outline_.Uniform("uModel"), centerLoc = outline_.Uniform("uCenter"),
              colorLoc = outline_.Uniform("uColor");
  glDisable(GL_BLEND);
  // Outlines write no depth, so they do not block the lines and particles drawn after them.
  glDepthMask(GL_FALSE);
  glCullFace(GL_FRONT);  // the back faces, pushed out, show round the front
  for (const OutlineDraw& d : outlines_) {
    const DrawItem& item = *d.item;
    const GpuMesh* gm = meshes_.Get(SharedMeshOf(item));
    if (!gm) continue;
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    if (sub.indexCount == 0 || sub.indexStart + sub.indexCount > static_cast<uint32_t>(gm->indexCount)) continue;
    const Vec3 center = item.mesh->bounds.center;
    glFrontFace(glm::determinant(glm::mat3(item.localToWorld)) < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(item.localToWorld));
    glUniform3f(centerLoc, center.x, center.y, center.z);
    glUniform4f(colorLoc, d.color.r, d.color.g, d.color.b, 1.0f);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)));
    ++counters_.drawCalls;
  }
  // DrawLines and DrawParticles expect these states again.
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
}

// Draws with the program that Bind left in use, so Bind must come first. The vertices are already
// in world space, hence the identity matrices.
void GlRenderer::DrawDynamic(const std::vector<DynamicVertex>& v) {
  if (v.empty() || !current_) return;
  const Mat4 identity(1.0f);
  const glm::mat3 n(1.0f);
  glUniformMatrix4fv(current_->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(current_->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(n));
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  // Handing over new storage on each call spares the driver from waiting for an earlier draw that
  // still reads the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(DynamicVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  ++counters_.drawCalls;
  counters_.triangles += static_cast<int>(v.size() / 3);
}

namespace {

// Splits four corners, given in order around the quad, into two triangles sharing the diagonal
// from 0 to 2. The normal is a filler, as these surfaces are drawn unlit.
template <typename V>
void PushQuad(std::vector<V>& out, const Vec3 p[4], const Color c[4], const Vec2 uv[4]) {
  static const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) out.push_back({p[k].x, p[k].y, p[k].z, 0, 0, 1, uv[k].x, uv[k].y, c[k].r, c[k].g, c[k].b, c[k].a});
}

// A camera-facing ribbon through world points.
template <typename V, typename WidthFn, typename ColorFn>
void BuildRibbon(std::vector<V>& out, const std::vector<Vec3>& pts, const std::vector<float>& along, const Vec3& eye,
                 WidthFn width, ColorFn color) {
  const size_t n = pts.size();
  if (n < 2) return;
  Vec3 prevL(0), prevR(0);
  Color prevC;
  float prevT = 0;
  for (size_t i = 0; i < n; ++i) {
    // Inner points take the direction between their two neighbours, so the ribbon bends evenly; an
    // end point uses its single segment.
    Vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
    if (glm::dot(tangent, tangent) < 1e-12f) tangent = Vec3(0, 0, 1);
    Vec3 toEye = eye - pts[i];
    // Square to both the line and the view, so the ribbon shows its full width. A segment aimed
    // straight at the eye gives no such direction, and the next two lines supply a substitute.
    Vec3 side = glm::cross(tangent, toEye);
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, Vec3(0, 1, 0));
    if (glm::dot(side, side) < 1e-12f) side = Vec3(1, 0, 0);
    side = glm::normalize(side) * (0.5f * width(along[i]));
    Vec3 l = pts[i] - side, r = pts[i] + side;
    Color c = color(along[i]);
    // The first point only records its edge. Each later one adds a quad that shares the previous
    // edge, so n points give n - 1 quads without gaps.
    if (i > 0) {
      const Vec3 p[4] = {prevL, l, r, prevR};
      const Color cc[4] = {prevC, c, c, prevC};
      const Vec2 uv[4] = {{prevT, 0}, {along[i], 0}, {along[i], 1}, {prevT, 1}};
      PushQuad(out, p, cc, uv);
    }
    prevL = l, prevR = r, prevC = c, prevT = along[i];
  }
}

}  // namespace

void GlRenderer::DrawLines(const CameraView& view, const LightSetup& lights) {
  const Vec3 eye = view.camera->transform()->position();
  // Ribbons face the camera, so either winding may reach the screen.
  glDisable(GL_CULL_FACE);
  auto begin = [&](Renderer* r) {
    auto m = r->sharedMaterial();
    const Material* mat = m ? m.get() : nullptr;
    // Made once, on the first line or trail without a material, and then kept.
    static const std::shared_ptr<Material> plain = [] {
      auto p = Material::Create("Unlit");
      p->name = "Line (plain)";
      return p;
    }();
    if (!mat) mat = plain.get();
    const bool writesDepth = ApplyBlend(mat->blendMode(), mat->isTransparent());
    glDepthMask(writesDepth ? GL_TRUE : GL_FALSE);
    Bind(SurfaceOf(mat, true), VertexTraits(), glm::mat3(1.0f), r->gameObject()->layer(), false, lights, nullptr);
  };
  for (LineRenderer* line : view.lines) {
    line->BuildStrip(stripPoints_, stripAlong_);
    scratch_.clear();
    BuildRibbon(scratch_, stripPoints_, stripAlong_, eye, [&](float t) { return line->WidthAt(t); },
                [&](float t) { return line->ColorAt(t); });
    // Checked before begin, so an empty strip changes no GL state.
    if (scratch_.empty()) continue;
    // Colours with alpha blend even on an opaque material: a fading tracer.
    begin(line);
    // Must follow begin, whose ApplyBlend would otherwise undo it.
    if (line->startColor.a < 1.0f || line->endColor.a < 1.0f) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    DrawDynamic(scratch_);
  }
  const float now = Time::time();
  for (TrailRenderer* trail : view.trails) {
    stripPoints_.clear();
    stripAlong_.clear();
    for (const TrailPoint& p : trail->points()) {
      stripPoints_.push_back(p.position);
      // For a trail the position along the strip is the point's age, which is what WidthAt and
      // ColorAt are given.
      stripAlong_.push_back(trail->AgeOf(p, now));
    }
    scratch_.clear();
    BuildRibbon(scratch_, stripPoints_, stripAlong_, eye, [&](float age) { return trail->WidthAt(age); },
                [&](float age) { return trail->ColorAt(age); });
    if (scratch_.empty()) continue;
    begin(trail);
    // Trails blend whatever their material says, since this overrides what begin has set.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawDynamic(scratch_);
  }
  glEnable(GL_CULL_FACE);
}

// Builds a system's particles into one vertex list in world space, two triangles each, and draws
// them in a single call.
void GlRenderer::DrawParticles(const CameraView& view, const LightSetup& lights) {
  const Transform* camT = view.camera->transform();
  const Vec3 eye = camT->position(), camRight = camT->right(), camUp = camT->up(), camFwd = camT->forward();
  glDisable(GL_CULL_FACE);
  for (const ParticleDrawItem& item : view.particles) {
    const ParticleSystem& ps = *item.system;
    // Stretch can only come from a renderer, so that case may use item.renderer without a check.
    const ParticleSystemRenderMode mode = item.renderer ? item.renderer->renderMode : ParticleSystemRenderMode::Billboard;
    const Mat4 toWorld = ps.particleToWorld();
    scratch_.clear();
    scratch_.reserve(ps.particles().size() * 6);
    for (const Particle& p : ps.particles()) {
      const Vec3 c = Vec3(toWorld * Vec4(p.position, 1.0f));
      const float h = p.size * 0.5f;
      Vec3 right = camRight, up = camUp;
      switch (mode) {
        case ParticleSystemRenderMode::Billboard:
          break;
        case ParticleSystemRenderMode::HorizontalBillboard:
          right = Vec3(1, 0, 0);
          up = Vec3(0, 0, 1);
          break;
        case ParticleSystemRenderMode::VerticalBillboard: {
          Vec3 flat(camFwd.x, 0, camFwd.z);
          // A camera looking straight up or down has no level direction, so its own right vector
          // is used.
          right = glm::dot(flat, flat) > 1e-8f ? glm::normalize(glm::cross(Vec3(0, 1, 0), flat)) : camRight;
          up = Vec3(0, 1, 0);
          break;
        }
        case ParticleSystemRenderMode::Stretch: {
          // With w = 0 the matrix turns and scales the velocity but does not move it.
          Vec3 vel = Vec3(toWorld * Vec4(p.velocity, 0.0f));
          float speed = glm::length(vel);
          if (speed > 1e-5f) {
            Vec3 along = vel / speed;
            Vec3 side = glm::cross(along, eye - c);
            // A particle flying straight at or away from the eye has no visible side and stays a
            // plain billboard.
            if (glm::dot(side, side) > 1e-10f) {
              right = glm::normalize(side);
              // Size 0.2 with length scale 2, speed 5 and velocity scale 0.1 gives 0.4 + 0.5 =
              // 0.9. up is divided by the size because the corners multiply it by half the size
              // each way: 4.5 * 0.1 * 2 = 0.9.
              float len = p.size * item.renderer->lengthScale + speed * item.renderer->velocityScale;
              up = along * (len / std::max(p.size, 1e-5f));
            }
          }
          break;
        }
      }
      // Turns the quad within its own plane. Stretched particles are left out, as their direction
      // comes from the velocity.
      if (p.rotation != 0.0f && mode != ParticleSystemRenderMode::Stretch) {
        float a = glm::radians(p.rotation), cs = std::cos(a), sn = std::sin(a);
        Vec3 r2 = right * cs + up * sn, u2 = up * cs - right * sn;
        right = r2;
        up = u2;
      }
      // Bottom left, top left, top right, bottom right: the same order as uvs and the one PushQuad
      // needs.
      const Vec3 pts[4] = {c - right * h - up * h, c - right * h + up * h, c + right * h + up * h, c + right * h - up * h};
      const Color cols[4] = {p.color, p.color, p.color, p.color};
      static const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      PushQuad(scratch_, pts, cols, uvs);
    }
    if (scratch_.empty()) continue;
    // Particles blend even when their material is opaque, and write no depth, so they do not cut
    // holes in one another.
    ApplyBlend(item.material->blendMode(), true);
    glDepthMask(GL_FALSE);
    Bind(SurfaceOf(item.material, true), VertexTraits(), glm::mat3(1.0f), ps.gameObject()->layer(), false, lights,
         nullptr);
    DrawDynamic(scratch_);
  }
  glEnable(GL_CULL_FACE);
}

// Draws one whole frame into the window. The shadow map comes first because it binds its own
// framebuffer, then the views in order, then the copy to the window.
void GlRenderer::RenderWorldFrame(RenderWorld& world, int width, int height) {
  counters_ = FrameCounters();
  const QualityLevel& q = QualitySettings::current();
  scale_ = std::clamp(q.renderScale, 0.25f, 1.0f);
  mipBase_ = std::clamp(q.masterTextureLimit, 0, 4);
  const int samples = std::clamp(QualitySettings::antiAliasing(), 0, 8);
  // 1280 at a scale of 0.75 becomes 960; the lower limit of 1 avoids an empty target.
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale_)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale_)));
  // Multisampling goes offscreen even at full size, because the samples are kept in scaled_.
  const bool offscreen = sw != width || sh != height || samples > 0;
  counters_.renderWidth = sw;
  counters_.renderHeight = sh;

  const std::vector<CameraView>& views = world.BuildFrame();
  counters_.cameras = static_cast<int>(views.size());
  const RenderEnvironment env = RenderSettings::Environment();

  Camera* reference = world.mainCamera();
  // Without a main camera the first view decides the ranking of lights and the placing of the
  // shadow box.
  if (!reference && !views.empty()) reference = views.front().camera;
  LightSetup lights = ChooseLights(world, reference);
  // Bind reads this flag, so it must not carry over from a frame that had shadows.
  shadowOn_ = false;
  if (lights.sun && reference && lights.sun->shadows != LightShadows::None &&
      QualitySettings::shadows() != ShadowQuality::Disable && QualitySettings::shadowDistance() > 0.0f) {
    RenderShadowMap(world, *lights.sun, *reference);
    shadowOn_ = true;
    counters_.shadowMapSize = shadowSize_;
  }

  GLuint drawFbo = 0;
  if (offscreen) {
    // Multisampled pixels go through a resolve; otherwise straight into the texture stretched over the window.
    EnsureTarget(scaled_, sw, sh, samples, true, samples == 0);
    drawFbo = scaled_.fbo;
  }
  // The states are set afresh, since the shadow pass and the last frame's copy to the window
  // switch several of them off.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_SCISSOR_TEST);

  if (views.empty()) {
    // No camera: black, rather than whatever the last frame left.
    glViewport(0, 0, sw, sh);
    glScissor(0, 0, sw, sh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraView& view : views) {
    const int vx = static_cast<int>(std::lround(view.pixelRect.x * scale_));
    const int vy = static_cast<int>(std::lround(view.pixelRect.y * scale_));
    const int vw = std::max(1, static_cast<int>(std::lround(view.pixelRect.z * scale_)));
    const int vh = std::max(1, static_cast<int>(std::lround(view.pixelRect.w * scale_)));
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // LitPixels and DrawOutlines work from this rectangle, and DrawMeshItems restores its scissor
    // from it.
    viewport_[0] = vx, viewport_[1] = vy, viewport_[2] = vw, viewport_[3] = vh;
    ClearView(view, env);
    // Comes before the draws, which read the matrices and light values it stores.
    PrepareFrame(view, lights, env);
    DrawMeshItems(view, lights);
    DrawOutlines(view);
    DrawLines(view, lights);
    DrawParticles(view, lights);
    if (mainViewOverlay_ && view.camera == world.mainCamera()) {
      // The callback may change GL state, so what the later views rely on is set again and the
      // program is forgotten.
      mainViewOverlay_(view.projection * view.view);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CW);
      glEnable(GL_SCISSOR_TEST);
      glActiveTexture(GL_TEXTURE0 + kMainTexUnit);
      current_ = nullptr;
    }
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);

  if (offscreen) {
    GLuint image = scaled_.color;
    // A shader's ordinary sampler cannot read a multisampled renderbuffer, so the samples are
    // first averaged into a texture of the same size.
    if (samples > 0) {
      EnsureTarget(resolved_, sw, sh, 0, false, true);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      image = resolved_.color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    blit_.Use();
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    // A scale of 0.8 or 1 copies single pixels, 0.75 blends them. It is set per frame because the
    // quality level may change while the texture stays.
    const GLint filter = scale_ >= kSharpUpscaleFrom ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(emptyVao_);
    // One triangle larger than the window covers it, with no vertex buffer behind it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++counters_.drawCalls;
  }
}

}  // namespace sniper
