// Triangle meshes from OBJ text, colliders and layers from data files.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsScene.h"

namespace sniper::test {
namespace {

// The quad is cut into a fan around its first corner: 0 1 2 3 gives 0 1 2 and 0 2 3, then the last
// two indices of each triangle are swapped. A negative corner counts back from the vertices read
// so far, so -1 in the last face is the fifth vertex, index 4, and 4 0 1 comes out as 4 1 0.
TEST(CollisionMeshObj, ReadsFacesAsTrianglesWithXMirrored) {
  std::string error;
  auto mesh = CollisionMesh::ParseObj(
      "# a quad and a triangle\n"
      "o Floor\n"
      "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
      "vt 0 0\nvn 0 1 0\n"
      "f 1/1/1 2/1/1 3/1/1 4/1/1\n"
      "v 5 5 5\n"
      "f -1 1 2\n",
      "floor.obj", error);
  ASSERT_NE(mesh, nullptr) << error;
  ASSERT_EQ(mesh->vertices.size(), 5u);
  EXPECT_EQ(mesh->vertices[1], Vec3(-1, 0, 0));
  EXPECT_EQ(mesh->triangleCount(), 3);
  // Mirroring x turns the winding round: 1 3 2, 1 4 3 (zero-based below).
  EXPECT_EQ(mesh->indices, (std::vector<int>{0, 2, 1, 0, 3, 2, 4, 1, 0}));
}

// A failed parse gives a null mesh and one message. A fault in a statement carries its line
// number, counted from 1; a file without faces has no such line, so only the file is named. The
// nan case matters because common number parsers accept that word.
TEST(CollisionMeshObj, BadFilesNameTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"v 0 0\n", "bad.obj:1: a vertex needs three numbers"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least three corners"},
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "bad.obj:3: face corner 3 names a vertex not defined yet (2 so far)"},
      {"v 0 0 0\nf 1 x 1\n", "bad.obj:2: bad face corner 'x'"},
      {"v 0 0 nan\n", "bad.obj:1: a vertex needs three numbers"},
      {"curv 0 1\n", "bad.obj:1: unknown statement 'curv'"},
      {"v 0 0 0\n", "bad.obj: the file has no faces"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(CollisionMesh::ParseObj(c.text, "bad.obj", error), nullptr) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // Create checks the index range itself: with 2 vertices the valid indices are 0 and 1. No file
  // is involved, so the message has no name or line.
  EXPECT_EQ(CollisionMesh::Create({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, error), nullptr);
  EXPECT_EQ(error, "triangle 0 uses vertex 2 of 2");
}

// An engine over a temporary assets folder, for tests that read data files.
class DataFiles : public EngineFixture {
 protected:
  // Tests write their files before calling this, because the layers file is taken up when the
  // engine starts. The old engine is reset first; a plain assignment would build the second while
  // the first still lived.
  void Restart() {
    engine.reset();
    EngineConfig cfg;
    cfg.assetsDir = dir.path();
    cfg.quietLog = true;
    engine = std::make_unique<Engine>(cfg);
  }
  TempDir dir;
};

TEST_F(DataFiles, ScenesBuildCollidersBodiesJointsAndMeshesFromTheirFields) {
  // A ramp from x = 0 (height 0) to x = -4 (height 2), written right-handed as OBJ is.
  dir.Write("meshes/ramp.obj", "v 0 0 -2\nv 0 0 2\nv 4 2 2\nv 4 2 -2\nf 1 2 3 4\n");
  dir.Write("scenes/Physics.json", R"({"objects": [
    {"name": "Ramp", "components": [{"type": "MeshCollider", "fields": {"sharedMesh": "meshes/ramp.obj"}}]},
    {"name": "Floor", "position": [0, -10, 0], "components": [{"type": "MeshCollider", "fields": {
        "vertices": [[-50, 0, -50], [50, 0, -50], [50, 0, 50], [-50, 0, 50]], "triangles": [0, 2, 1, 0, 3, 2]}}]},
    {"name": "Broken", "components": [{"type": "MeshCollider", "fields": {
        "vertices": [[0, 0, 0]], "triangles": [0, 1, 2]}}]},
    {"name": "Anchor", "position": [20, 5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}},
        {"type": "Rigidbody", "fields": {"isKinematic": true}}]},
    {"name": "Bob", "position": [20, 4, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 4, "drag": 0.5, "constraints": "FreezeRotation"}},
        {"type": "CharacterJoint", "fields": {"connectedBody": "Anchor", "anchor": [0, 1, 0],
            "swing1Limit": {"limit": 10}, "lowTwistLimit": {"limit": -5}}}]}
  ]})");
  Restart();
  std::string error;
  ASSERT_TRUE(SceneManager::Instance().LoadSceneFile(dir.File("scenes/Physics.json"), "Physics", &error)) << error;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-2, 10, 0}, {0, -1, 0}, hit));  // the ramp, mirrored onto -x
  // The mesh has one vertex, so index 0 is valid and 1 is the first one out of range. The fault is
  // logged once and the scene's other objects still load.
  EXPECT_EQ(log->Count("MeshCollider on '/Broken': triangle 0 uses vertex 1 of 1"), 1);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ramp");
  // The ramp climbs 2 m over 4 m, so half-way along, at x = -2, its height is 1. The surface y =
  // -x / 2 has the normal (1, 2, 0), normalised.
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(Vec3(1, 2, 0))), 1.0f, 1e-4f);
  // Without the mirroring the ramp would lie over x = 2 and stop this ray. As it is, the ray runs
  // from y = 10 to the floor at -10, which is 20 m.
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
  EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);
  EXPECT_NEAR(hit.collider->ClosestPoint({2, -5, 0}).y, -10.0f, 1e-4f);

  GameObject* bob = GameObject::Find("Bob");
  auto* rb = bob->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 4.0f);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
  auto* joint = bob->GetComponent<CharacterJoint>();
  EXPECT_EQ(joint->swing1Limit.limit, 10.0f);
  EXPECT_EQ(joint->connectedBody.Get(), GameObject::Find("Anchor")->GetComponent<Rigidbody>());
  // Hanging from its joint 1 m above, the bob stays there instead of falling.
  Advance(2.0);
  EXPECT_TRUE(joint->isConnected());
  EXPECT_NEAR(glm::length(bob->transform()->position() - Vec3(20, 4, 0)), 0.0f, 0.02f);

  // A box dropped on the ramp slides down it and stops on the floor below.
  Rigidbody* box = MakeFallingBox("Box", {-3, 3, 0}, 0.5f);
  Advance(4.0);
  // Beyond x = 0 the box has left the low end of the ramp. Its edge is 0.5 m, so on the floor its
  // centre rests at -10 + 0.25 = -9.75.
  EXPECT_GT(box->transform()->position().x, 0.0f);
  EXPECT_NEAR(box->transform()->position().y, -9.75f, 0.03f);
}

TEST_F(DataFiles, LayerNamesAndIgnoredPairsComeFromTheLayersFile) {
  dir.Write("physics/layers.json", R"({
    "layers": {"13": "BodyPart", "18": "WaterSurface", "40": "TooHigh", "7": ""},
    "ignoreCollisions": [["BodyPart", "WaterSurface"], [3, 4], ["Nowhere", 1], [2]]
  })");
  Restart();
  EXPECT_EQ(LayerMask::NameToLayer("BodyPart"), 13);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  // A name made of digits stands for that layer number, though the file gives layer 21 no name. An
  // unknown name gives -1.
  EXPECT_EQ(LayerMask::NameToLayer("21"), 21);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::LayerToName(18), "WaterSurface");
  // The unknown name adds no bit; using its -1 as a shift count would be undefined behaviour.
  EXPECT_EQ(LayerMask::GetMask({"BodyPart", "WaterSurface", "Nowhere"}), (1 << 13) | (1 << 18));
  // The file lists this pair the other way round: ignoring works in both directions. It leaves
  // layer 13 colliding with itself.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(18, 13));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 13));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
  // Each bad entry is named and skipped; the good ones still count.
  EXPECT_TRUE(log->Contains("physics/layers.json: /layers/40: a layer number must be 0..31"));
  EXPECT_TRUE(log->Contains("physics/layers.json: /layers/7: a layer name must be a non-empty string"));
  EXPECT_TRUE(log->Contains("physics/layers.json: /ignoreCollisions/2/0: not a layer number 0..31 or a layer name"));
  EXPECT_TRUE(log->Contains("physics/layers.json: /ignoreCollisions/3: expected [layer, layer]"));
}

// A file that cannot be parsed is logged rather than stopping the engine: built-in names such as
// Water remain and layer 0 still collides with itself.
TEST_F(DataFiles, AnUnreadableLayersFileKeepsTheDefaults) {
  dir.Write("physics/layers.json", "{ not json");
  Restart();
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_TRUE(log->ContainsSubstring("physics/layers.json: /: not valid JSON"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
}

}  // namespace
}  // namespace sniper::test
