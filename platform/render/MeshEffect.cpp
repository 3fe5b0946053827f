/*
 * Lights the meshes of a target object by writing an emission colour into the material instances
 * of its renderers, and puts the earlier emission back afterwards. Gather fills slots_ with one
 * entry per material and records the emission it finds, Apply writes the glow, and Restore writes
 * the recorded values back and empties slots_. Restore has to run before a second Gather, or the
 * glow itself would be recorded as the original emission.
 */
#include "platform/render/MeshEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace sniper {

void MeshEffect::Reflect(TypeBuilder<MeshEffect>& t) {
  t.Field("target", &MeshEffect::target)
      .Field("includeChildren", &MeshEffect::includeChildren)
      .Field("glowColor", &MeshEffect::glowColor)
      .Field("intensity", &MeshEffect::intensity)
      .Method("RefreshMeshWithoutParticles", &MeshEffect::RefreshMeshWithoutParticles)
      .Method("RefreshColor", &MeshEffect::RefreshColor);
}
SNIPER_COMPONENT(MeshEffect)

GameObject* MeshEffect::Target() const {
  if (GameObject* t = target) return t;
  Transform* parent = transform()->parent();
  // A root object has no parent to light, so it falls back to itself.
  return parent ? parent->gameObject() : gameObject();
}

Color MeshEffect::EmissionColor() const {
  // Alpha is not scaled. The default colour at intensity 2 gives (2, 1.1, 0.2, 1), so channels may
  // pass 1.
  return {glowColor.r * intensity, glowColor.g * intensity, glowColor.b * intensity, glowColor.a};
}

void MeshEffect::OnEnable() {
  Gather();
  Apply();
}

void MeshEffect::OnDisable() { Restore(); }

void MeshEffect::RefreshMeshWithoutParticles() {
  if (!isActiveAndEnabled()) return;  // gathered afresh when enabled
  Restore();
  Gather();
  Apply();
}

void MeshEffect::RefreshColor() {
  if (!isActiveAndEnabled()) return;
  // Writes to the slots already gathered; a material swapped in since then is not reached until
  // the next Gather.
  Apply();
}

bool MeshEffect::Covers(const Renderer* renderer) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.renderer.Get() == renderer; });
}

void MeshEffect::Gather() {
  slots_.clear();
  GameObject* t = Target();
  std::vector<Renderer*> renderers =
      includeChildren ? t->GetComponentsInChildren<Renderer>(true) : t->GetComponents<Renderer>();
  for (Renderer* r : renderers) {
    if (r->kind() == RendererKind::Particles) continue;
    // Instances, so that the glow never reaches other objects sharing the asset.
    for (const std::shared_ptr<Material>& m : r->materials()) {
      if (!m) continue;
      slots_.push_back({r, m, m->GetColor(kEmissionProperty)});
    }
  }
  if (slots_.empty()) Log::Warning(Str("MeshEffect on '", name(), "': '", t->name(), "' has no mesh to light"));
}

void MeshEffect::Apply() {
  const Color c = EmissionColor();
  for (Slot& s : slots_) {
    if (!s.renderer) continue;
    s.material->SetColor(kEmissionProperty, c);
  }
}

void MeshEffect::Restore() {
  for (Slot& s : slots_) {
    Renderer* r = s.renderer;
    if (!r) continue;
    // A material the renderer no longer shows belongs to nobody: leave it.
    const auto& current = r->sharedMaterials;
    if (std::find(current.begin(), current.end(), s.material) == current.end()) continue;
    s.material->SetColor(kEmissionProperty, s.original);
  }
  slots_.clear();
}

}  // namespace sniper
