/*
 * Supplies a collider's triangles from the shared mesh or, without one, from its inline arrays.
 * Geometry asks InlineMesh for a checked copy, which is cached until the arrays change.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  inlineVertexData_ = nullptr;  // forces a rebuild even if the storage was reused
  reported_ = false;
  ShapeChanged();
}

const std::shared_ptr<const CollisionMesh>& MeshCollider::InlineMesh() const {
  // Sizes and storage addresses stand in for the contents; the values are not compared, so new
  // numbers go in through SetMesh.
  bool same = inlineVertexCount_ == vertices.size() && inlineIndexCount_ == triangles.size() &&
              inlineVertexData_ == vertices.data() && inlineIndexData_ == triangles.data();
  if (same) return inline_;
  inlineVertexCount_ = vertices.size();
  inlineIndexCount_ = triangles.size();
  inlineVertexData_ = vertices.data();
  inlineIndexData_ = triangles.data();
  // Goes out as `meshVersion`, so a rebuilt mesh makes the geometry differ.
  ++version_;
  inline_.reset();
  // No arrays at all is not an error. If only one is empty, Create refuses it and the reason is
  // logged.
  if (vertices.empty() && triangles.empty()) return inline_;
  std::string error;
  inline_ = CollisionMesh::Create(vertices, triangles, error);
  if (!inline_ && !reported_) {
    // Bad scene data: said once, and the collider stays empty.
    reported_ = true;
    Log::Error("MeshCollider on '" + gameObject()->Path() + "': " + error);
  }
  return inline_;
}

bool MeshCollider::Geometry(const Vec3& lossyScale, ColliderGeometry& out) const {
  std::shared_ptr<const CollisionMesh> mesh = sharedMesh;
  if (!mesh) {
    mesh = InlineMesh();
    out.meshVersion = version_;
  }
  if (!mesh || mesh->indices.empty()) return false;
  out.shape = ColliderShape::Mesh;
  // The offset is scaled here because the geometry must carry no scale of its own.
  out.offset = center * lossyScale;
  out.mesh = std::move(mesh);
  out.meshScale = lossyScale;
  out.convex = convex;
  return true;
}

void MeshCollider::OnEnable() {
  // A shared mesh from a file was checked when it loaded; one made in code may not be.
  if (sharedMesh) {
    std::string error = sharedMesh->Validate();
    if (!error.empty()) {
      Log::Error("MeshCollider on '" + gameObject()->Path() + "': " + error);
      // With the shared mesh dropped, Geometry falls back to the inline arrays. This must come
      // before the base call, which joins the world.
      sharedMesh.reset();
    }
  }
  Collider::OnEnable();
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Base<Collider>()
      .Field("sharedMesh", &MeshCollider::sharedMesh)
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles)
      .Field("convex", &MeshCollider::convex);
}

SNIPER_COMPONENT(MeshCollider)

}  // namespace sniper
