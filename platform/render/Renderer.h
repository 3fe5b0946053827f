#pragma once
// Base of everything drawn: materials, shadow flags, sorting. `sharedMaterials`
// are the assets as assigned and may be shared with other renderers;
// `materials()` / `material()` clone each shared material into an instance
// owned by this renderer on first access (and put the instance into
// `sharedMaterials`), so changing it changes this renderer only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace sniper {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class RendererKind { Other, Mesh, Line, Trail, Particles };

class Renderer : public Behaviour {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;  // one per sub-mesh
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingOrder = 0;  // breaks ties inside a render queue, lower first

  static void Reflect(TypeBuilder<Renderer>& t);

  void OnEnable() override;
  void OnDisable() override;

  // First shared material (may be shared by other renderers) or null.
  std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) { sharedMaterials = std::move(list); }

  // Instance materials: cloned from the shared ones on first access.
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material();  // the first; a new instance of Default when the list is empty
  // Assigning puts the given materials in place; the next materials() or
  // material() clones them in turn, as they may be shared.
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  void SetMaterials(std::vector<std::shared_ptr<Material>> list) { SetSharedMaterials(std::move(list)); }
  // Whether slot i holds an instance this renderer made.
  bool HasInstanceMaterial(size_t slot) const;

  // Material for sub-mesh i as the back-end draws it: null when the slot is empty.
  const Material* MaterialForSubMesh(int subMesh) const;

  virtual RendererKind kind() const { return RendererKind::Other; }
  // World-space box around what is drawn; false when there is nothing to draw.
  virtual bool WorldBounds(Bounds& out) const { return false; }

 private:
  friend class RenderWorld;
  void CloneSlot(size_t i);
  std::vector<std::shared_ptr<Material>> instances_;  // clones this renderer made, by slot
  uint32_t listSlot_ = UINT32_MAX;  // place in the render world's list while enabled
};

}  // namespace sniper
