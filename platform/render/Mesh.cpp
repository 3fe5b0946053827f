/*
 * Checks mesh data, derives bounds and normals from it, and hands out the built-in shapes. The
 * registered loader sends "builtin:" paths to a cache of shared meshes and everything else to the
 * OBJ reader. Bounds and normals are computed only when asked for, so they have to be recalculated
 * after vertices or triangles change.
 */
#include "platform/core/Assert.h"
#include "platform/render/Mesh.h"

#include <map>

namespace sniper {

namespace {

constexpr const char* kBuiltinPrefix = "builtin:";

struct MeshLoaderRegistrar {
  MeshLoaderRegistrar() {
    Assets::RegisterLoader(typeid(Mesh), "Mesh",
                           [](const std::string& fullPath, const std::string& assetPath, std::string& error)
                               -> std::shared_ptr<Asset> {
                             // rfind from position 0 can match only at the start, so this is a
                             // prefix test.
                             if (assetPath.rfind(kBuiltinPrefix, 0) == 0) {
                               auto m = Mesh::Builtin(assetPath);
                               if (!m)
                                 error = assetPath +
                                         ": unknown built-in mesh (cube, sphere, capsule, cylinder, plane, quad)";
                               return m;
                             }
                             return Mesh::LoadObj(fullPath, assetPath, error);
                           });
  }
};
MeshLoaderRegistrar s_meshLoader;

}  // namespace

SubMesh Mesh::GetSubMesh(int index) const {
  // No sub-mesh list means one sub-mesh over all indices, whatever index was asked for.
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(triangles.size())};
  SNIPER_ASSERT(index >= 0 && index < static_cast<int>(subMeshes.size()), "sub-mesh index out of range");
  return subMeshes[static_cast<size_t>(index)];
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  // Starting from a real vertex, not zero, keeps the origin out of the box unless the mesh reaches
  // it.
  Vec3 mn = vertices[0], mx = vertices[0];
  for (const Vec3& v : vertices) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  // Written as i + 2 because size() - 2 would wrap round on a list of fewer than two indices.
  // Leftover indices at the end are ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Unnormalised: larger faces weigh more.
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product's length is twice the face's area: a right triangle with legs of 2 weighs
    // 4 times one with legs of 1. Faces sharing a vertex blend into one smooth normal.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = Vector3::Normalized(n);
}

// Returns the first problem found, or an empty string when there is none.
std::string Mesh::Validate() const {
  if (triangles.size() % 3 != 0) return "index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] >= vertices.size())
      return "index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", past the " +
             std::to_string(vertices.size()) + " vertices";
  auto sized = [&](size_t n, const char* what) -> std::string {
    // Empty means the mesh lacks that attribute, which is allowed; otherwise there must be one
    // entry per vertex.
    if (n != 0 && n != vertices.size())
      return std::string(what) + " has " + std::to_string(n) + " entries for " + std::to_string(vertices.size()) +
             " vertices";
    return {};
  };
  for (std::string e : {sized(normals.size(), "normals"), sized(uv.size(), "uv"), sized(colors.size(), "colors")})
    if (!e.empty()) return e;
  for (size_t i = 0; i < subMeshes.size(); ++i) {
    const SubMesh& s = subMeshes[i];
    // Widening before the addition keeps a large start plus count from wrapping in 32 bits where
    // size_t is wider.
    if (s.indexStart % 3 != 0 || s.indexCount % 3 != 0 ||
        static_cast<size_t>(s.indexStart) + s.indexCount > triangles.size())
      return "sub-mesh " + std::to_string(i) + " does not cover whole triangles inside the index list";
  }
  return {};
}

std::shared_ptr<Mesh> Mesh::Builtin(const std::string& name) {
  // 8 is the length of "builtin:", so "cube" and "builtin:cube" share one cache entry.
  std::string key = name.rfind(kBuiltinPrefix, 0) == 0 ? name.substr(8) : name;
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  // Callers asking for the same shape get the same mesh, so editing it changes it for all of them.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (key == "cube") m = CreateCube();
  else if (key == "sphere") m = CreateSphere();
  else if (key == "capsule") m = CreateCapsule();
  else if (key == "cylinder") m = CreateCylinder();
  else if (key == "plane") m = CreatePlane();
  else if (key == "quad") m = CreateQuad();
  // Unknown names return before the cache is touched.
  if (!m) return nullptr;
  m->path = kBuiltinPrefix + key;
  cache.emplace(key, m);
  return m;
}

}  // namespace sniper
