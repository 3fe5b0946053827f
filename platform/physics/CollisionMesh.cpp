/*
 * Turns OBJ text, or arrays made in code, into triangle meshes that can be collided with, and
 * wraps them for Bullet on demand. A static loader hands asset requests to LoadObj, which reads
 * the text and passes it to ParseObj; arrays made in code go through Create and Validate instead.
 * Both ways return null and fill `error` on failure. The Bullet shape is built on the first
 * TriangleShape call and points into the mesh's own arrays, so these must not be resized or
 * replaced afterwards.
 */
#include "platform/physics/CollisionMesh.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/core/DataFile.h"
#include "platform/core/StdCompat.h"
#include "platform/physics/CollisionMeshShapes.h"

namespace sniper {

// Defined here, where CollisionMeshShapes is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CollisionMesh::CollisionMesh() = default;
CollisionMesh::~CollisionMesh() = default;

// The mesh must have at least one vertex, since the address of the first is taken. Only the first
// call reads `mesh`; later ones return the stored shape.
btBvhTriangleMeshShape* CollisionMeshShapes::TriangleShape(const CollisionMesh& mesh) {
  if (!bvh) {
    // Bullet reads our arrays in place: Vec3 is three packed floats.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    // Bullet's constructor takes non-const pointers, hence the casts. The vertex cast also relies
    // on btScalar being float.
    triangles = std::make_unique<btTriangleIndexVertexArray>(
        mesh.triangleCount(), const_cast<int*>(mesh.indices.data()), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.vertices.size()), const_cast<btScalar*>(&mesh.vertices[0].x),
        static_cast<int>(sizeof(Vec3)));
    // The shape keeps a raw pointer to `triangles`. That member is declared before `bvh`, so it is
    // destroyed after it. The flag turns on quantized boxes in the tree.
    bvh = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  }
  return bvh.get();
}

// Creates the holder on first use, even on a const mesh, without a lock: two threads must not make
// the first call together.
CollisionMeshShapes& CollisionMesh::shapes() const {
  if (!shapes_) shapes_ = std::make_unique<CollisionMeshShapes>();
  return *shapes_;
}

// Stops at the first problem. Vertices that no triangle uses are checked too. The triangle number
// is the index position over three: position 10 belongs to triangle 3.
std::string CollisionMesh::Validate() const {
  if (indices.empty()) return "the mesh has no triangles";
  if (indices.size() % 3 != 0)
    return "the triangle list has " + std::to_string(indices.size()) + " indices, not a multiple of 3";
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return "vertex " + std::to_string(i) + " is not a finite number";
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    int k = indices[i];
    if (k < 0 || static_cast<size_t>(k) >= vertices.size())
      return "triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(k) + " of " +
             std::to_string(vertices.size());
  }
  return {};
}

// The arrays are moved into the mesh, so a caller that passes its own vectors by copy keeps them.
// On success `error` ends up empty.
std::shared_ptr<CollisionMesh> CollisionMesh::Create(std::vector<Vec3> vertices, std::vector<int> indices,
                                                     std::string& error) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  error = mesh->Validate();
  if (!error.empty()) return nullptr;
  return mesh;
}

namespace {

// Cuts the next word off the front of `s`; an empty result means the line is used up. Counting
// '\r' as blank lets files with CRLF line ends parse.
std::string_view NextWord(std::string_view& s) {
  size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  size_t e = b;
  while (e < s.size() && s[e] != ' ' && s[e] != '\t' && s[e] != '\r') ++e;
  std::string_view w = s.substr(b, e - b);
  s.remove_prefix(e);
  return w;
}

// from_chars does not accept a leading '+', so it is dropped first. The whole word must be
// consumed ("1.5x" fails), and infinities and NaN are refused, so parsed vertices are finite.
bool ParseFloat(std::string_view w, float& out) {
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  auto [p, ec] = FloatFromChars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
}

}  // namespace

// A single pass that gives up at the first bad line. `error` is written on failure only. The
// checks here cover what Validate would test, so it is not called.
std::shared_ptr<CollisionMesh> CollisionMesh::ParseObj(const std::string& text, const std::string& file,
                                                       std::string& error) {
  auto mesh = std::make_shared<CollisionMesh>();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(lineNo) + ": " + what;
    return nullptr;
  };
  std::vector<int> corners;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string_view rest(line);
    std::string_view key = NextWord(rest);
    if (key.empty() || key.front() == '#') continue;
    if (key == "v") {
      float c[3];
      for (float& x : c) {
        // Words after the third number are ignored.
        if (!ParseFloat(NextWord(rest), x)) return fail("a vertex needs three numbers");
      }
      // OBJ is right-handed; our frame is left-handed.
      mesh->vertices.emplace_back(-c[0], c[1], c[2]);
    } else if (key == "f") {
      corners.clear();
      for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) {
        // Only the position index counts: "7/2/5" gives "7". Without a slash, find returns npos
        // and the whole word is kept.
        std::string_view v = w.substr(0, w.find('/'));
        long k = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), k);
        if (ec != std::errc() || p != v.data() + v.size() || k == 0)
          return fail("bad face corner '" + std::string(w) + "'");
        long n = static_cast<long>(mesh->vertices.size());
        // With 8 vertices read so far, 1 becomes 0, 8 becomes 7 and -1 also becomes 7.
        long index = k > 0 ? k - 1 : n + k;  // negative: counted back from the last vertex
        if (index < 0 || index >= n)
          return fail("face corner " + std::to_string(k) + " names a vertex not defined yet (" +
                      std::to_string(n) + " so far)");
        corners.push_back(static_cast<int>(index));
      }
      if (corners.size() < 3) return fail("a face needs at least three corners");
      // A fan, with the winding reversed along with the mirrored x.
      for (size_t i = 1; i + 1 < corners.size(); ++i) {
        // Corners 0 1 2 3 give the triangles 0 2 1 and 0 3 2; n corners give n - 2 triangles. The
        // fan covers the face correctly only when it is convex.
        mesh->indices.push_back(corners[0]);
        mesh->indices.push_back(corners[i + 1]);
        mesh->indices.push_back(corners[i]);
      }
    } else if (key == "vt" || key == "vn" || key == "o" || key == "g" || key == "s" || key == "l" ||
               key == "usemtl" || key == "mtllib" || key == "vp") {
      continue;
    } else {
      // An unlisted keyword fails the whole file instead of being skipped.
      return fail("unknown statement '" + std::string(key) + "'");
    }
  }
  if (mesh->indices.empty()) {
    error = file + ": the file has no faces";
    return nullptr;
  }
  return mesh;
}

// `fullPath` is what gets opened; `file` is the name shown in error messages.
std::shared_ptr<CollisionMesh> CollisionMesh::LoadObj(const std::string& fullPath, const std::string& file,
                                                      std::string& error) {
  std::string text;
  if (!DataFile::ReadText(fullPath, text, error, file)) return nullptr;
  return ParseObj(text, file, error);
}

namespace {
struct CollisionMeshLoader {
  CollisionMeshLoader() {
    Assets::RegisterLoader(typeid(CollisionMesh), "CollisionMesh",
                           [](const std::string& fullPath, const std::string& assetPath, std::string& error)
                               -> std::shared_ptr<Asset> {
                             auto mesh = CollisionMesh::LoadObj(fullPath, assetPath, error);
                             if (mesh) mesh->path = assetPath;
                             return mesh;
                           });
  }
};
// Constructing this object during static initialization is what registers the loader.
CollisionMeshLoader g_collisionMeshLoader;
}  // namespace

}  // namespace sniper
