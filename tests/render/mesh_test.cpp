#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "tests/render/RenderTestSupport.h"

namespace sniper::test {
namespace {

// Every triangle faces the way its vertex normals point (clockwise from the
// front), has area, and the normals are unit length.
void ExpectConsistentFaces(const Mesh& m, const std::string& what) {
  ASSERT_EQ(m.Validate(), "") << what;
  ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    ASSERT_GT(glm::length(face), 1e-7f) << what << " triangle " << i / 3 << " has no area";
    Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
    ASSERT_GT(glm::dot(face, avg), 0.0f) << what << " triangle " << i / 3 << " winds the wrong way";
  }
  for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
}

TEST(MeshPrimitives, ShapesSizesAndOutwardFaces) {
  struct Case {
    const char* name;
    Vec3 size;
    int vertices, triangles;  // -1: not checked
  } cases[] = {
      {"cube", {1, 1, 1}, 24, 12},
      {"sphere", {1, 1, 1}, -1, -1},
      {"capsule", {1, 2, 1}, -1, -1},
      {"cylinder", {1, 2, 1}, -1, -1},
      {"plane", {10, 0, 10}, 121, 200},
      {"quad", {1, 1, 0}, 4, 2},
  };
  for (const Case& c : cases) {
    auto m = Mesh::Builtin(std::string("builtin:") + c.name);
    ASSERT_TRUE(m) << c.name;
    ExpectConsistentFaces(*m, c.name);
    Vec3 size = m->bounds.size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
    EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
    EXPECT_EQ(m->uv.size(), m->vertices.size()) << c.name;
    if (c.vertices >= 0) {
      EXPECT_EQ(m->vertexCount(), c.vertices) << c.name;
      EXPECT_EQ(m->triangleCount(), c.triangles) << c.name;
    }
    // Closed shapes: every face points away from the centre.
    if (c.size.x > 0 && c.size.y > 0 && c.size.z > 0) {
      for (size_t i = 0; i < m->triangles.size(); i += 3) {
        Vec3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]],
             d = m->vertices[m->triangles[i + 2]];
        ASSERT_GT(glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.0f), 0.0f) << c.name;
      }
    }
  }
  EXPECT_EQ(Mesh::Builtin("builtin:cube"), Mesh::Builtin("cube"));
  EXPECT_FALSE(Mesh::Builtin("builtin:teapot"));
  // The quad faces a camera that looks along +Z.
  EXPECT_EQ(Mesh::Builtin("quad")->normals[0], Vec3(0, 0, -1));
}

class ObjTest : public RenderAssetsTest {};

TEST_F(ObjTest, ReadsQuadsWithSharedCornersMirroredIntoOurFrame) {
  // A unit square in the OBJ (right-handed) XY plane facing +Z, i.e. towards
  // an OBJ viewer; and one triangle with no normals, by negative indices.
  dir.Write("meshes/panel.obj", R"(# panel
mtllib panel.mtl
o Panel
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl Front
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl Back
v 0 0 -1
v 1 0 -1
v 0 1 -1
f -3 -1 -2
)");
  std::string error;
  auto m = Assets::Load<Mesh>("meshes/panel.obj", &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->triangleCount(), 3);
  EXPECT_EQ(m->vertexCount(), 4 + 3);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->GetSubMesh(0).indexCount, 6u);
  EXPECT_EQ(m->GetSubMesh(1).indexStart, 6u);
  // x is mirrored: OBJ +Z (towards its viewer) stays +Z, so the front now
  // faces +Z here, and x runs to -1.
  EXPECT_EQ(m->normals[0], Vec3(0, 0, 1));
  EXPECT_NEAR(m->bounds.min().x, -1.0f, 1e-6f);
  EXPECT_EQ(m->uv[2], Vec2(1, 1));
  ExpectConsistentFaces(*m, "panel");
}

TEST_F(ObjTest, BadFilesReportFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "meshes/bad.obj:3: position index in '3'"},
      {"v 0 0\n", "meshes/bad.obj:1: expected 3 numbers after 'v'"},
      {"v 0 0 0\nv 1 0 zero\n", "meshes/bad.obj:2: expected 3 numbers after 'v'"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "meshes/bad.obj:4: a face needs at least 3 corners"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n", "meshes/bad.obj:4: texture index in '1/1'"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "meshes/bad.obj:4: position index in '0'"},
      {"v 0 0 0\ncurv 0 1 2\n", "meshes/bad.obj:2: unsupported statement 'curv'"},
      {"# nothing\n", "meshes/bad.obj: no faces"},
  };
  for (const Case& c : cases) {
    Assets::Clear();
    dir.Write("meshes/bad.obj", c.text);
    std::string error;
    EXPECT_FALSE(Assets::Load<Mesh>("meshes/bad.obj", &error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
  }
  std::string error;
  EXPECT_FALSE(Assets::Load<Mesh>("meshes/missing.obj", &error));
  EXPECT_EQ(error, "meshes/missing.obj: cannot open file");
}

}  // namespace
}  // namespace sniper::test
