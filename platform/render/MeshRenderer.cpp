/*
 * Finds the mesh to draw through the MeshFilter on the same object and turns its bounds into world
 * space.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }
SNIPER_COMPONENT(MeshRenderer)

const Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = filter_.Get();
  // The cached filter is looked up again once it is gone or sits on another object.
  if (!f || f->gameObject() != gameObject()) {
    f = GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f ? f->mesh.get() : nullptr;
}

bool MeshRenderer::WorldBounds(Bounds& out) const {
  const Mesh* m = mesh();
  if (!m || m->triangles.empty()) return false;
  out = m->bounds.Transformed(transform()->localToWorldMatrix());
  return true;
}

}  // namespace sniper
