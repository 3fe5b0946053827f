#pragma once
// Draws the particles of the ParticleSystem on its object as camera-facing
// quads (or quads stretched along their velocity) with its first material.
// A system without one is drawn with the default "Particles" material.
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace sniper {

enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3 };

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  float lengthScale = 2.0f;    // stretched particles: length over width
  float velocityScale = 0.0f;  // stretched particles: extra length per m/s

  static void Reflect(TypeBuilder<ParticleSystemRenderer>& t);

  RendererKind kind() const override { return RendererKind::Particles; }
  bool WorldBounds(Bounds& out) const override;

  ParticleSystem* system() const;
  // Material the back-end uses when a system has no renderer or no material.
  static const std::shared_ptr<Material>& DefaultMaterial();

 private:
  mutable Ref<ParticleSystem> system_;
};

}  // namespace sniper
