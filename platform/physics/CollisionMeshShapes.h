#pragma once
// Bullet's view of a CollisionMesh: built once, shared by every MeshCollider
// that uses the mesh (each wraps it with its own scale).
#include <btBulletCollisionCommon.h>

#include <memory>

namespace sniper {

class CollisionMesh;

struct CollisionMeshShapes {
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;

  btBvhTriangleMeshShape* TriangleShape(const CollisionMesh& mesh);
};

}  // namespace sniper
