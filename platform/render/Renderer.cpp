/*
 * Lists a renderer in the render world while it is enabled and gives it private material copies on
 * demand. A clone is stored both in instances_ and in sharedMaterials, and a slot counts as cloned
 * only while the two pointers match.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Reflection.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Field("sharedMaterials", &Renderer::sharedMaterials)
      .Field("shadowCastingMode", &Renderer::shadowCastingMode)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder);
}
SNIPER_COMPONENT(Renderer)
SNIPER_ENUM(ShadowCastingMode, "ShadowCastingMode", {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}})

void Renderer::OnEnable() { RenderWorld::Get().Add(this); }

void Renderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
  else sharedMaterials[0] = std::move(m);
}

bool Renderer::HasInstanceMaterial(size_t slot) const {
  return slot < instances_.size() && slot < sharedMaterials.size() && instances_[slot] &&
         instances_[slot] == sharedMaterials[slot];
}

// Assigning another material breaks that match, so the next access clones again; repeated access
// without a change returns the same clone. An empty slot stays empty.
void Renderer::CloneSlot(size_t i) {
  if (!sharedMaterials[i] || HasInstanceMaterial(i)) return;
  auto inst = std::make_shared<Material>(*sharedMaterials[i]);
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  instances_[i] = inst;
  sharedMaterials[i] = std::move(inst);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (size_t i = 0; i < sharedMaterials.size(); ++i) CloneSlot(i);
  return sharedMaterials;
}

std::shared_ptr<Material> Renderer::material() {
  // The empty or null slot must be filled before CloneSlot, which skips null. The caller then gets
  // a copy, never the shared default itself.
  if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Default());
  if (!sharedMaterials[0]) sharedMaterials[0] = Material::Default();
  CloneSlot(0);
  return sharedMaterials[0];
}

const Material* Renderer::MaterialForSubMesh(int subMesh) const {
  // A mesh may have more sub-meshes than there are materials; the extra ones get null.
  if (subMesh < 0 || static_cast<size_t>(subMesh) >= sharedMaterials.size()) return nullptr;
  return sharedMaterials[static_cast<size_t>(subMesh)].get();
}

}  // namespace sniper
