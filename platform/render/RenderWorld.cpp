/*
 * Keeps lists of the enabled drawing components and turns them into culled, sorted draw work for
 * each enabled camera. Components enter through Add and leave through Remove; the lists hold
 * references that can turn null, so most queries first squeeze out dead entries and refill a
 * second vector of raw pointers, which they return by reference. BuildFrame walks the cameras by
 * depth, lets Cull fill one view per enabled camera and sums the statistics from the results. A
 * returned vector is a member that the next query of the same list refills, so callers must not
 * iterate it across such a query.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"

namespace sniper {

RenderWorld& RenderWorld::Get() {
  Engine& e = Engine::Get();
  if (RenderWorld* w = e.GetSystem<RenderWorld>()) return *w;
  return *e.AddSystem<RenderWorld>();
}

// Unlike Get, this creates neither an engine nor a render world, so a component can be disabled
// during teardown without bringing one back.
RenderWorld* RenderWorld::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<RenderWorld>() : nullptr;
}

void RenderWorld::OnSceneUnloading(int) {
  // Entries of the unloaded objects read null from now on; drop them at once
  // so the lists do not hold dead slots until the next query.
  LiveRenderers();
  Live(lights_, liveLights_);
  Live(cameras_, liveCameras_);
  Live(particleSystems_, liveParticles_);
}

// Adding an item twice changes nothing: it keeps its first place in the enabling order.
template <typename T>
void RenderWorld::AddTo(std::vector<Ref<T>>& list, T* item) {
  for (const Ref<T>& r : list)
    if (r.Get() == item) return;
  list.push_back(item);
}

template <typename T>
void RenderWorld::RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->Get() == item) {
      list.erase(it);  // keeps the order: enabling order matters for cameras
      return;
    }
}

// Compacts in place. keep is never ahead of i, so a write cannot overwrite an entry still to be
// read: [A, null, B] becomes [A, B], and out receives the same two pointers.
template <typename T, typename U>
const std::vector<U*>& RenderWorld::Live(std::vector<Ref<T>>& list, std::vector<U*>& out) {
  out.clear();
  size_t keep = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    T* p = list[i].Get();
    if (!p) continue;
    list[keep++] = list[i];
    out.push_back(p);
  }
  list.resize(keep);
  return out;
}

void RenderWorld::Add(Renderer* r) {
  // The slot number alone proves nothing, so the entry must also point back at r. A renderer that
  // is not listed has UINT32_MAX, which fails the range test.
  if (r->listSlot_ < renderers_.size() && renderers_[r->listSlot_].Get() == r) return;
  r->listSlot_ = static_cast<uint32_t>(renderers_.size());
  renderers_.push_back(r);
}
// Nulls the entry rather than erasing it, because erasing would shift the later renderers and make
// their listSlot_ values wrong.
void RenderWorld::Remove(Renderer* r) {
  if (r->listSlot_ < renderers_.size() && renderers_[r->listSlot_].Get() == r) renderers_[r->listSlot_] = nullptr;
  r->listSlot_ = UINT32_MAX;
}

// Works like Live, but must also renumber listSlot_ as entries move. With a hole at 1, the
// renderer from slot 2 moves to slot 1 and is told so; otherwise its later Remove would miss it.
const std::vector<Renderer*>& RenderWorld::LiveRenderers() {
  liveRenderers_.clear();
  size_t keep = 0;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* p = renderers_[i].Get();
    if (!p) continue;
    renderers_[keep] = renderers_[i];
    p->listSlot_ = static_cast<uint32_t>(keep++);
    liveRenderers_.push_back(p);
  }
  renderers_.resize(keep);
  return liveRenderers_;
}
void RenderWorld::Add(Light* l) { AddTo(lights_, l); }
void RenderWorld::Remove(Light* l) { RemoveFrom(lights_, l); }
void RenderWorld::Add(Camera* c) { AddTo(cameras_, c); }
void RenderWorld::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderWorld::Add(ParticleSystem* p) { AddTo(particleSystems_, p); }
void RenderWorld::Remove(ParticleSystem* p) { RemoveFrom(particleSystems_, p); }
void RenderWorld::Add(RenderSettings* s) {
  // Removing first moves settings that are already listed to the end, where renderSettings starts
  // its search.
  RemoveFrom(settings_, s);
  settings_.push_back(s);  // the most recently enabled is current
}
void RenderWorld::Remove(RenderSettings* s) { RemoveFrom(settings_, s); }

const std::vector<Renderer*>& RenderWorld::renderers() { return LiveRenderers(); }
const std::vector<Light*>& RenderWorld::lights() { return Live(lights_, liveLights_); }
const std::vector<ParticleSystem*>& RenderWorld::particleSystems() { return Live(particleSystems_, liveParticles_); }

const std::vector<Camera*>& RenderWorld::cameras() {
  Live(cameras_, liveCameras_);
  // Insertion sort: stable, in place, and there are only a few cameras.
  for (size_t i = 1; i < liveCameras_.size(); ++i) {
    Camera* c = liveCameras_[i];
    size_t j = i;
    // The strict comparison leaves cameras of equal depth in enabling order. Only the pointer copy
    // is sorted; cameras_ itself keeps the enabling order that mainCamera relies on.
    for (; j > 0 && liveCameras_[j - 1]->depth > c->depth; --j) liveCameras_[j] = liveCameras_[j - 1];
    liveCameras_[j] = c;
  }
  return liveCameras_;
}

const std::vector<LineRenderer*>& RenderWorld::lineRenderers() {
  liveLines_.clear();
  for (Renderer* r : renderers())
    if (r->kind() == RendererKind::Line) liveLines_.push_back(static_cast<LineRenderer*>(r));
  return liveLines_;
}

// Searches in enabling order, not by depth, so the earliest enabled camera with the tag wins.
Camera* RenderWorld::mainCamera() {
  for (const Ref<Camera>& ref : cameras_) {
    Camera* c = ref.Get();
    if (c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

// Null entries are not dropped from settings_ by the queries, so they are passed over here.
RenderSettings* RenderWorld::renderSettings() {
  for (auto it = settings_.rbegin(); it != settings_.rend(); ++it)
    if (RenderSettings* s = it->Get()) return s;
  return nullptr;
}

void RenderWorld::SetScreenSize(int width, int height) {
  // A window reported as 0x0 is stored as 1x1, so neither size can become a zero divisor.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// Clearing the vectors keeps their capacity, which is what makes passing the same view again
// cheap. Lines and trails stay in list order; only mesh items and particles are sorted.
void RenderWorld::Cull(Camera& camera, CameraView& out) {
  out.camera = &camera;
  const Camera::ScreenMapping mapping = camera.screenMapping();
  out.view = mapping.worldToCamera;
  out.projection = mapping.projection;
  out.pixelRect = mapping.pixelRect;
  out.items.clear();
  out.lines.clear();
  out.trails.clear();
  out.particles.clear();
  out.culled = 0;

  Vec4 planes[6];
  camera.FrustumPlanes(planes);
  const Vec3 camPos = camera.transform()->position(), camFwd = camera.transform()->forward();
  auto inMask = [&](const GameObject* go) {
    int layer = go->layer();
    // The range test must come before the shift, since shifting by a negative count or by 32 and
    // more is undefined. Layer 5 tests bit value 32.
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1 << layer)) != 0;
  };

  for (Renderer* r : renderers()) {
    const RendererKind kind = r->kind();
    // Particle renderers are drawn through their systems below.
    if (!r->isActiveAndEnabled() || kind == RendererKind::Particles || kind == RendererKind::Other) continue;
    Bounds b;
    if (!r->WorldBounds(b)) continue;  // nothing to draw
    GameObject* go = r->gameObject();
    // Only things that have bounds but fail the mask or visibility test count as culled; disabled
    // or empty renderers do not.
    if (!inMask(go) || !camera.IsVisible(b, go->layer(), planes)) {
      ++out.culled;
      continue;
    }
    switch (kind) {
      case RendererKind::Mesh: {
        auto* mr = static_cast<MeshRenderer*>(r);
        const Mesh* mesh = mr->mesh();
        Mat4 world = r->transform()->localToWorldMatrix();
        // Distance along the view direction, not straight-line distance: from the origin looking
        // along (0,0,1), a centre at (3,0,10) has depth 10. Every sub-mesh of the renderer shares
        // this value.
        float depth = glm::dot(camFwd, b.center - camPos);
        for (int i = 0, n = mesh->subMeshCount(); i < n; ++i) {
          DrawItem item;
          item.renderer = r;
          item.mesh = mesh;
          item.material = r->MaterialForSubMesh(i);
          item.subMesh = i;
          item.localToWorld = world;
          item.queue = item.material ? item.material->renderQueue() : RenderQueue::Geometry;
          item.depth = depth;
          out.items.push_back(item);
        }
        break;
      }
      case RendererKind::Line:
        out.lines.push_back(static_cast<LineRenderer*>(r));
        break;
      case RendererKind::Trail:
        out.trails.push_back(static_cast<TrailRenderer*>(r));
        break;
      case RendererKind::Particles:
      case RendererKind::Other:
        break;
    }
  }

  for (ParticleSystem* ps : particleSystems()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    auto* psr = ps->GetComponent<ParticleSystemRenderer>();
    // A system without a renderer component is still drawn, with the default material; a disabled
    // component hides it.
    if (psr && !psr->enabled()) continue;
    Bounds b;
    if (!ps->WorldBounds(b)) continue;
    if (!inMask(ps->gameObject()) || !camera.IsVisible(b, ps->gameObject()->layer(), planes)) {
      ++out.culled;
      continue;
    }
    ParticleDrawItem item;
    item.system = ps;
    item.renderer = psr;
    item.material = psr && psr->sharedMaterial() ? psr->sharedMaterial().get()
                                                 : ParticleSystemRenderer::DefaultMaterial().get();
    item.depth = glm::dot(camFwd, b.center - camPos);
    out.particles.push_back(item);
  }

  // Queue decides first, then sortingOrder, and depth only after both, so a transparent item with
  // order 1 is drawn after one with order 0 even if it is farther away. The queues are equal by
  // the third test, so checking a alone covers both items.
  std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.queue >= RenderQueue::FirstTransparent) return a.depth > b.depth;  // blended: far first
    if (a.material != b.material) return a.material < b.material;            // fewer state changes
    return a.depth < b.depth;                                                // near first: early depth reject
  });
  std::sort(out.particles.begin(), out.particles.end(),
            [](const ParticleDrawItem& a, const ParticleDrawItem& b) { return a.depth > b.depth; });
}

const std::vector<CameraView>& RenderWorld::BuildFrame() {
  // This refers to liveCameras_ itself, so nothing inside the loops below may call cameras().
  const std::vector<Camera*>& cams = cameras();
  size_t n = 0;
  for (Camera* c : cams)
    if (c->isActiveAndEnabled()) ++n;
  // Views are counted first and resized rather than rebuilt, so surviving ones keep their vectors'
  // storage. The enabled test here and in the filling loop must match, or i would run past n or
  // leave stale views.
  views_.resize(n);
  stats_ = RenderStats();
  size_t i = 0;
  for (Camera* c : cams) {
    if (!c->isActiveAndEnabled()) continue;
    CameraView& v = views_[i++];
    Cull(*c, v);
    stats_.drawItems += v.drawItemCount();
    stats_.meshItems += static_cast<int>(v.items.size());
    stats_.culled += v.culled;
    // Triangles and particles are summed per view, so a mesh seen by two cameras counts twice;
    // lights are counted once per frame.
    for (const DrawItem& item : v.items) stats_.triangles += static_cast<int>(item.mesh->GetSubMesh(item.subMesh).indexCount / 3);
    for (const ParticleDrawItem& p : v.particles) stats_.particles += p.system->particleCount();
  }
  stats_.cameras = static_cast<int>(n);
  stats_.lights = static_cast<int>(lights().size());
  return views_;
}

}  // namespace sniper
