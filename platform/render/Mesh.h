#pragma once
// Triangle mesh: positions, normals, uvs, optional colours, indices split into
// sub-meshes (one per material slot), and bounds.
//
// Winding: seen from the front, a triangle's corners run clockwise in our
// left-handed frame, so cross(p1 - p0, p2 - p0) points out of the front face.
// The back-end keeps that (glFrontFace(GL_CW)) since the view and projection
// matrices of Camera stay left-handed all the way to clip space.
//
// Built-ins, loadable by name from scene files (a `std::shared_ptr<Mesh>` field):
//   "builtin:cube"      1 x 1 x 1, centred
//   "builtin:sphere"    radius 0.5
//   "builtin:capsule"   height 2, radius 0.5, along Y
//   "builtin:cylinder"  height 2, radius 0.5, along Y
//   "builtin:plane"     10 x 10 in XZ facing +Y, 10 x 10 quads
//   "builtin:quad"      1 x 1 in XY facing -Z (towards a camera looking along +Z)
// Files (*.obj): the subset v, vt, vn, f (triangles, quads and convex
// polygons; v, v/vt, v//vn, v/vt/vn; negative indices), usemtl (starts a
// sub-mesh), and o/g/s/mtllib/l (ignored). OBJ files are right-handed, so x
// is mirrored and the winding reversed on load. When any corner has no
// normal, all normals are recomputed from the faces.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace sniper {

struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

class Mesh : public Asset {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;     // empty or one per vertex
  std::vector<Vec2> uv;          // empty or one per vertex
  std::vector<Color> colors;     // empty or one per vertex
  std::vector<uint32_t> triangles;  // three indices per triangle
  std::vector<SubMesh> subMeshes;   // empty means one sub-mesh of all triangles
  Bounds bounds;
  uint32_t revision = 1;  // the back-end re-uploads when this changes

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;

  void RecalculateBounds();
  // Smooth normals: area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  // Bumps revision after the arrays were edited in place.
  void MarkModified() { ++revision; }
  // Empty when consistent, else what is wrong (index out of range, array sizes).
  std::string Validate() const;

  // Primitives made in code; each call builds a new mesh.
  static std::shared_ptr<Mesh> CreateCube(float size = 1.0f);
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
  static std::shared_ptr<Mesh> CreateCapsule(float height = 2.0f, float radius = 0.5f, int segments = 24,
                                             int capRings = 8);
  static std::shared_ptr<Mesh> CreateCylinder(float height = 2.0f, float radius = 0.5f, int segments = 24);
  static std::shared_ptr<Mesh> CreatePlane(float size = 10.0f, int quads = 10);
  static std::shared_ptr<Mesh> CreateQuad(float size = 1.0f);

  // The shared built-in of that name ("cube" or "builtin:cube"); null when unknown.
  static std::shared_ptr<Mesh> Builtin(const std::string& name);

  // OBJ text; `file` names the source in errors ("meshes/x.obj:12: ...").
  static std::shared_ptr<Mesh> ParseObj(const std::string& text, const std::string& file, std::string& error);
  static std::shared_ptr<Mesh> LoadObj(const std::string& fullPath, const std::string& file, std::string& error);
};

}  // namespace sniper
