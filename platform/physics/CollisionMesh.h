#pragma once
// Triangles for MeshCollider: loaded from an OBJ file under assets/ (the
// subset v and f; vt, vn, o, g, s, l, usemtl and mtllib are skipped) or made
// in code. OBJ files are right-handed, so x is mirrored on load, as the
// renderer's mesh loader does, and the two stay in register.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"

namespace sniper {

struct CollisionMeshShapes;  // physics-side data, built on first use

class CollisionMesh : public Asset {
 public:
  CollisionMesh();
  ~CollisionMesh() override;

  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, counter-clockwise irrelevant: both faces collide

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Empty string when usable; else what is wrong ("triangle 3 uses vertex 12 of 10").
  std::string Validate() const;

  // "file" names the source in errors: "meshes/crate.obj:12: ...".
  static std::shared_ptr<CollisionMesh> ParseObj(const std::string& text, const std::string& file,
                                                 std::string& error);
  static std::shared_ptr<CollisionMesh> LoadObj(const std::string& fullPath, const std::string& file,
                                                std::string& error);
  // Checked copy of arrays made in code; null (with the reason) when invalid.
  static std::shared_ptr<CollisionMesh> Create(std::vector<Vec3> vertices, std::vector<int> indices,
                                               std::string& error);

  CollisionMeshShapes& shapes() const;  // physics system only

 private:
  mutable std::unique_ptr<CollisionMeshShapes> shapes_;
};

}  // namespace sniper
