#pragma once
// A glow over the meshes of an object (a painted weapon's body, its parts,
// the action camera's bullet). While the effect is enabled, every renderer it
// covers shows `glowColor` x `intensity` as emission ("_EmissionColor") on
// its own material instances; disabling it gives those materials back the
// emission they had. Particle renderers are never covered.
//
// The covered renderers are gathered when the effect is enabled. When the
// materials or meshes underneath change while it is on (a new paint),
// RefreshMeshWithoutParticles gathers them again and RefreshColor writes the
// colour again; while the effect is off both only take effect at the next
// enable.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Material;
class Renderer;

class MeshEffect : public Behaviour {
 public:
  Ref<GameObject> target;                 // whose meshes glow; this object's parent when empty
  bool includeChildren = true;            // cover the target's children too
  Color glowColor{1.0f, 0.55f, 0.1f, 1};  // emission colour
  float intensity = 2.0f;                 // multiplier of glowColor

  static void Reflect(TypeBuilder<MeshEffect>& t);

  void OnEnable() override;
  void OnDisable() override;

  // Gathers the covered meshes again, leaving particle renderers out.
  void RefreshMeshWithoutParticles();
  // Writes glowColor x intensity again to every covered material.
  void RefreshColor();

  // Whether the effect currently lights this renderer.
  bool Covers(const Renderer* renderer) const;
  Color EmissionColor() const;

  static constexpr const char* kEmissionProperty = "_EmissionColor";

 private:
  struct Slot {
    Ref<Renderer> renderer;
    std::shared_ptr<Material> material;  // the instance lit
    Color original;                      // its emission before
  };
  void Gather();
  void Apply();
  void Restore();
  GameObject* Target() const;

  std::vector<Slot> slots_;
};

}  // namespace sniper
