/*
 * Registers the renderer's editable fields and connects it to the ParticleSystem on the same
 * object. Bounds queries go through system(), which finds that component and remembers it, then
 * leave the measuring to the particle system.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void ParticleSystemRenderer::Reflect(TypeBuilder<ParticleSystemRenderer>& t) {
  t.Base<Renderer>()
      .Field("renderMode", &ParticleSystemRenderer::renderMode)
      .Field("lengthScale", &ParticleSystemRenderer::lengthScale)
      .Field("velocityScale", &ParticleSystemRenderer::velocityScale);
}
SNIPER_COMPONENT(ParticleSystemRenderer)
SNIPER_ENUM(ParticleSystemRenderMode, "ParticleSystemRenderMode",
            {{"Billboard", 0}, {"Stretch", 1}, {"HorizontalBillboard", 2}, {"VerticalBillboard", 3}})

ParticleSystem* ParticleSystemRenderer::system() const {
  // The lookup runs only while the cached reference yields null. The cache is mutable, so this
  // const method can fill it.
  ParticleSystem* s = system_.Get();
  if (!s) {
    s = GetComponent<ParticleSystem>();
    system_ = s;
  }
  return s;
}

bool ParticleSystemRenderer::WorldBounds(Bounds& out) const {
  ParticleSystem* s = system();
  return s && s->WorldBounds(out);
}

const std::shared_ptr<Material>& ParticleSystemRenderer::DefaultMaterial() {
  // Built on the first call and then shared, so changing it affects every user.
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>("Particles");
    d->name = "Default-Particle";
    d->path = "builtin:default-particle";
    return d;
  }();
  return m;
}

}  // namespace sniper
