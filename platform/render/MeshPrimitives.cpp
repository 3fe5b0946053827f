// The built-in primitive meshes. Every face winds clockwise seen from the
// front: for a quad a-b-c-d with b = a + up and d = a + right (as the viewer
// sees it), the triangles are a-b-c and a-c-d.
#include "platform/core/Assert.h"
#include "platform/render/Mesh.h"

namespace sniper {

namespace {

struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uv.push_back(uv);
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { mesh->triangles.insert(mesh->triangles.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::shared_ptr<Mesh> Done(const char* name) {
    mesh->name = name;
    mesh->RecalculateBounds();
    return mesh;
  }
};

// Around +Y, angle 0 at +Z, increasing towards -X: with +Y as "up" this runs
// to the viewer's right on the outside of the surface.
Vec3 Around(float angle) { return {-std::sin(angle), 0.0f, std::cos(angle)}; }

// Rings of a surface of revolution about Y, joined into quads. Each ring is
// (radius, y, normal y-component, normal radial scale, v).
struct Ring {
  float radius, y, ny, nr, v;
};

void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
  for (const Ring& r : rings) {
    for (int i = 0; i <= segments; ++i) {
      float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
      Vec3 dir = Around(a);
      Vec3 n = Vector3::Normalized(dir * r.nr + Vec3(0, r.ny, 0));
      b.Vertex(dir * r.radius + Vec3(0, r.y, 0), n, {static_cast<float>(i) / segments, r.v});
    }
  }
  for (size_t j = 0; j + 1 < rings.size(); ++j) {
    bool bottomPole = rings[j].radius == 0.0f, topPole = rings[j + 1].radius == 0.0f;
    for (int i = 0; i < segments; ++i) {
      uint32_t a = first + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
      uint32_t up = a + stride, upRight = a + stride + 1, right = a + 1;
      // At a pole one of the two triangles has no area.
      if (!bottomPole || !topPole) {
        if (!bottomPole && !topPole) b.Quad(a, up, upRight, right);
        else if (bottomPole) b.Tri(a, up, upRight);
        else b.Tri(a, upRight, right);
      }
    }
  }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
  Builder b;
  const float h = size * 0.5f;
  const Vec3 faces[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vec3& n : faces) {
    Vec3 up = std::fabs(n.y) > 0.5f ? Vec3(0, 0, n.y > 0 ? 1.0f : -1.0f) : Vec3(0, 1, 0);
    Vec3 right = glm::cross(n, up);  // cross(up, right) == n: clockwise from the front
    Vec3 c = n * h;
    uint32_t a = b.Vertex(c - right * h - up * h, n, {0, 0});
    uint32_t bb = b.Vertex(c - right * h + up * h, n, {0, 1});
    uint32_t cc = b.Vertex(c + right * h + up * h, n, {1, 1});
    uint32_t d = b.Vertex(c + right * h - up * h, n, {1, 0});
    b.Quad(a, bb, cc, d);
  }
  return b.Done("Cube");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int longitude, int latitude) {
  SNIPER_ASSERT(longitude >= 3 && latitude >= 2, "sphere needs at least 3 x 2 segments");
  Builder b;
  std::vector<Ring> rings;
  for (int j = 0; j <= latitude; ++j) {
    float theta = Mathf::PI * static_cast<float>(j) / static_cast<float>(latitude);  // from the south pole
    float s = j == 0 || j == latitude ? 0.0f : std::sin(theta);
    float y = -std::cos(theta);
    rings.push_back({s * radius, y * radius, y, s, static_cast<float>(j) / latitude});
  }
  Revolve(b, rings, longitude);
  return b.Done("Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float height, float radius, int segments, int capRings) {
  SNIPER_ASSERT(segments >= 3 && capRings >= 1, "capsule needs at least 3 segments and 1 cap ring");
  Builder b;
  const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  const float total = 2.0f * (half + radius);
  std::vector<Ring> rings;
  // Bottom cap from the pole to the equator, then the top cap from its equator.
  for (int cap = 0; cap < 2; ++cap) {
    for (int j = 0; j <= capRings; ++j) {
      float theta = Mathf::PI * 0.5f * (static_cast<float>(j) / capRings + static_cast<float>(cap));
      bool pole = (cap == 0 && j == 0) || (cap == 1 && j == capRings);
      float s = pole ? 0.0f : std::sin(theta);
      float ny = -std::cos(theta);
      float y = ny * radius + (cap == 0 ? -half : half);
      rings.push_back({s * radius, y, ny, s, (y + total * 0.5f) / total});
    }
  }
  Revolve(b, rings, segments);
  return b.Done("Capsule");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float height, float radius, int segments) {
  SNIPER_ASSERT(segments >= 3, "cylinder needs at least 3 segments");
  Builder b;
  const float h = height * 0.5f;
  Revolve(b, {{radius, -h, 0, 1, 0}, {radius, h, 0, 1, 1}}, segments);
  // Caps: a fan round a centre vertex each.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? -h : h;
    Vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int i = 0; i < segments; ++i) {
      Vec3 d = Around(2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments));
      b.Vertex(d * radius + Vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      uint32_t p = first + static_cast<uint32_t>(i), q = first + static_cast<uint32_t>((i + 1) % segments);
      if (cap == 0) b.Tri(centre, p, q);
      else b.Tri(centre, q, p);
    }
  }
  return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float size, int quads) {
  SNIPER_ASSERT(quads >= 1, "plane needs at least one quad");
  Builder b;
  const float step = size / static_cast<float>(quads), h = size * 0.5f;
  for (int z = 0; z <= quads; ++z)
    for (int x = 0; x <= quads; ++x)
      b.Vertex({-h + x * step, 0, -h + z * step}, {0, 1, 0},
               {static_cast<float>(x) / quads, static_cast<float>(z) / quads});
  const uint32_t row = static_cast<uint32_t>(quads + 1);
  for (int z = 0; z < quads; ++z)
    for (int x = 0; x < quads; ++x) {
      uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
      // Seen from above, +Z is up and +X is right.
      b.Quad(a, a + row, a + row + 1, a + 1);
    }
  return b.Done("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float size) {
  Builder b;
  const float h = size * 0.5f;
  const Vec3 n(0, 0, -1);
  uint32_t a = b.Vertex({-h, -h, 0}, n, {0, 0});
  uint32_t bb = b.Vertex({-h, h, 0}, n, {0, 1});
  uint32_t c = b.Vertex({h, h, 0}, n, {1, 1});
  uint32_t d = b.Vertex({h, -h, 0}, n, {1, 0});
  b.Quad(a, bb, c, d);
  return b.Done("Quad");
}

}  // namespace sniper
