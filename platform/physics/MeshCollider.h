#pragma once
// A static triangle surface (or, with `convex`, its hull). Triangles come from
// `sharedMesh` (a CollisionMesh asset, e.g. "meshes/rocks.obj") or, when that
// is empty, from `vertices` and `triangles` written in the scene or in code.
// A concave mesh on a moving body follows it but pushes like a kinematic
// body: only convex meshes take part in a dynamic body's own collisions.
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace sniper {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<CollisionMesh> sharedMesh;
  std::vector<Vec3> vertices;  // local space, metres
  std::vector<int> triangles;  // three vertex indices per triangle
  bool convex = false;

  // Replaces the inline triangles; a changed mesh is rebuilt at the next step or query.
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

  bool Geometry(const Vec3& lossyScale, ColliderGeometry& out) const override;
  void OnEnable() override;
  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  // The inline arrays as a checked mesh, rebuilt when they change.
  const std::shared_ptr<const CollisionMesh>& InlineMesh() const;
  mutable std::shared_ptr<const CollisionMesh> inline_;
  mutable size_t inlineVertexCount_ = 0, inlineIndexCount_ = 0;
  mutable const void* inlineVertexData_ = nullptr;
  mutable const void* inlineIndexData_ = nullptr;
  mutable uint32_t version_ = 0;
  mutable bool reported_ = false;
};

}  // namespace sniper
