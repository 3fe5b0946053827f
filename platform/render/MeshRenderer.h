#pragma once
// Draws the mesh of the MeshFilter on its object, sub-mesh i with material i.
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace sniper {

class MeshRenderer : public Renderer {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& t);

  RendererKind kind() const override { return RendererKind::Mesh; }
  bool WorldBounds(Bounds& out) const override;

  // The mesh drawn, or null without a MeshFilter or mesh.
  const Mesh* mesh() const;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace sniper
