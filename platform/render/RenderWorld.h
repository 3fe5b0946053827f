#pragma once
// What the drawing back-end reads each frame: the enabled renderers, lights,
// cameras (by depth), particle systems and line renderers, and per camera
// the culled, sorted list of draw items. Components list themselves when
// enabled and leave when disabled; entries of destroyed objects read null
// and are dropped. Lists are kept between frames, so a frame of the same
// scene allocates nothing.
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Bounds.h"
#include "platform/render/QualitySettings.h"

namespace sniper {

class Camera;
class Light;
class LineRenderer;
class Material;
class Mesh;
class ParticleSystem;
class ParticleSystemRenderer;
class RenderSettings;
class Renderer;
class TrailRenderer;

// One mesh sub-mesh with one material.
struct DrawItem {
  Renderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // null: the slot is empty (the back-end shows its error colour)
  int subMesh = 0;
  Mat4 localToWorld{1.0f};
  int queue = 2000;
  float depth = 0.0f;  // along the camera's forward axis, metres
};

struct ParticleDrawItem {
  ParticleSystem* system = nullptr;
  ParticleSystemRenderer* renderer = nullptr;  // may be null
  const Material* material = nullptr;          // never null (default particles material)
  float depth = 0.0f;
};

struct CameraView {
  Camera* camera = nullptr;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec4 pixelRect{0, 0, 0, 0};
  std::vector<DrawItem> items;  // opaque front to back, then transparent back to front (by queue)
  std::vector<LineRenderer*> lines;
  std::vector<TrailRenderer*> trails;
  std::vector<ParticleDrawItem> particles;  // back to front
  int culled = 0;  // renderers left out by the frustum, layer mask or cull distance
  int drawItemCount() const {
    return static_cast<int>(items.size() + lines.size() + trails.size() + particles.size());
  }
};

struct RenderStats {
  int cameras = 0;
  int drawItems = 0;  // over every camera
  int meshItems = 0;
  int triangles = 0;
  int particles = 0;
  int lights = 0;
  int culled = 0;
};

class RenderWorld : public EngineSystem {
 public:
  const char* SystemName() const override { return "RenderWorld"; }
  static constexpr SystemSlot kSlot = SystemSlot::Render;
  SystemSlot Slot() const override { return kSlot; }
  void OnSceneUnloading(int sceneHandle) override;

  // The render world of the current engine, added on first use.
  static RenderWorld& Get();
  static RenderWorld* Find();  // null when the current engine has none

  // Listing, called by the components.
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(RenderSettings* s);
  void Remove(RenderSettings* s);

  // Live lists (valid until the next change of components).
  const std::vector<Renderer*>& renderers();
  const std::vector<Light*>& lights();
  const std::vector<Camera*>& cameras();  // lowest depth first, then in enabling order
  const std::vector<ParticleSystem*>& particleSystems();
  const std::vector<LineRenderer*>& lineRenderers();
  Camera* mainCamera();
  RenderSettings* renderSettings();

  // Culls and sorts for one camera into `out`, reusing its storage.
  void Cull(Camera& camera, CameraView& out);
  // Every enabled camera, lowest depth first; fills stats().
  const std::vector<CameraView>& BuildFrame();
  const RenderStats& stats() const { return stats_; }

  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Quality state of this engine (see QualitySettings).
  struct Quality {
    std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
    int level = QualitySettings::defaultLevel;
    int appliedAntiAliasing = levels[static_cast<size_t>(level)].antiAliasing;
    std::vector<std::pair<int, std::function<void(int)>>> listeners;
    int nextListener = 1;
  };
  Quality& quality() { return quality_; }

 private:
  template <typename T>
  static void AddTo(std::vector<Ref<T>>& list, T* item);
  template <typename T>
  static void RemoveFrom(std::vector<Ref<T>>& list, T* item);
  template <typename T, typename U = T>
  static const std::vector<U*>& Live(std::vector<Ref<T>>& list, std::vector<U*>& out);
  // Renderers come and go often (pooled effects on every shot): each knows
  // its place in the list, so joining and leaving are no search, and a
  // leaving one leaves a hole that the next read of the list closes, in order.
  const std::vector<Renderer*>& LiveRenderers();

  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<ParticleSystem>> particleSystems_;
  std::vector<Ref<RenderSettings>> settings_;

  std::vector<Renderer*> liveRenderers_;
  std::vector<Light*> liveLights_;
  std::vector<Camera*> liveCameras_;
  std::vector<ParticleSystem*> liveParticles_;
  std::vector<LineRenderer*> liveLines_;
  std::vector<CameraView> views_;
  RenderStats stats_;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  Quality quality_;
};

}  // namespace sniper
