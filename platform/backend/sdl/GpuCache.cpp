/*
 * Keeps one set of GL objects per mesh or texture, keyed by the asset's address and uploaded on
 * first use. Get compares the entry's weak owner and its revision with the asset at hand and
 * uploads only on a difference, into the GL names the entry already has. Collect later deletes
 * entries whose asset has gone. Creating, uploading and deleting all need the GL context current,
 * so the caches must be destroyed before the context is. An upload leaves its texture bound and a
 * cache hit binds nothing, so callers bind the returned name themselves.
 */
#include "platform/backend/sdl/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/sdl/FontCache.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace sniper {

namespace {

// The reset to a default GpuMesh puts the names back to 0, which Upload reads as "not created
// yet".
void Release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = GpuMesh();
}

// position, normal, uv, colour: 12 floats a vertex.
constexpr int kFloatsPerVertex = 12;

// Interleaves the mesh into one vertex buffer and works out the traits the renderer picks shader
// variants by. It expects a mesh that passed Validate and has triangles, as GpuMeshCache::Get
// ensures.
void Upload(const Mesh& mesh, GpuMesh& gpu) {
  const size_t n = mesh.vertices.size();
  std::vector<float> data(n * kFloatsPerVertex);
  // An attribute array counts only when it has one element per vertex. With 4 vertices and 3
  // colours the colours are ignored altogether and the mesh is white; normals fall back to
  // straight up and uv to zero.
  const bool hasNormals = mesh.normals.size() == n, hasUv = mesh.uv.size() == n, hasColors = mesh.colors.size() == n;
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * kFloatsPerVertex];
    const Vec3& p = mesh.vertices[i];
    const Vec3 nn = hasNormals ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = hasUv ? mesh.uv[i] : Vec2(0, 0);
    const Color c = hasColors ? mesh.colors[i] : Color::White();
    d[0] = p.x, d[1] = p.y, d[2] = p.z;
    d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
    d[6] = uv.x, d[7] = uv.y;
    d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
  }
  // The three names are created and released together, so testing the vertex array alone is
  // enough. On a later revision they are reused and only the contents are replaced.
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the bound vertex array, so this must come after
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  // 12 floats make 48 bytes; the attributes start at bytes 0, 12, 24 and 32. Locations 0 to 3 must
  // match the inputs of the shaders that draw these meshes.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  // Unbinding keeps a later element buffer binding from being recorded in this mesh's vertex
  // array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int>(mesh.triangles.size());
  // What lets the scene program drop per-pixel work: white vertices need no
  // colour passed on, and a face whose corners agree on the normal is lit
  // exactly as well per vertex as per pixel by a directional light.
  gpu.colored = hasColors && std::any_of(mesh.colors.begin(), mesh.colors.end(), [](const Color& c) {
                  return c.r != 1.0f || c.g != 1.0f || c.b != 1.0f || c.a != 1.0f;
                });
  // Stays true for a planar mesh, where the triangle loop is skipped. A box with separate vertices
  // per side ends up faceted but not planar; a smooth sphere is neither.
  gpu.faceted = true;
  // Normals agree when their component differences add up to less than 0.0001. (0, 1, 0) against
  // (0.1, 0.995, 0) gives 0.105, so such a mesh is not planar. Without usable normals the uploaded
  // ones are all straight up, hence planar.
  gpu.planar = !hasNormals || std::all_of(mesh.normals.begin(), mesh.normals.end(), [&](const Vec3& v) {
    const Vec3 d = v - mesh.normals[0];
    return std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) < 1e-4f;
  });
  gpu.normal = hasNormals ? mesh.normals[0] : Vec3(0, 1, 0);
  if (hasNormals && !gpu.planar) {
    auto same = [&](uint32_t a, uint32_t b) {
      const Vec3 d = mesh.normals[a] - mesh.normals[b];
      return std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) < 1e-4f;
    };
    // Stops at the first triangle whose corners disagree; one or two leftover indices at the end
    // are not looked at.
    for (size_t t = 0; t + 2 < mesh.triangles.size() && gpu.faceted; t += 3) {
      const uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
      gpu.faceted = same(a, b) && same(a, c);
    }
  }
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [k, e] : entries_) Release(e.gpu);
}

// The pointer refers into the map entry. Adding other meshes does not move it, but Collect may
// erase it, so it must not be kept across a Collect once the mesh can be gone.
const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  Entry& e = entries_[mesh.get()];
  // An expired owner locks to null and so also differs. The old GL names stay in the entry for the
  // new mesh to reuse.
  if (e.owner.lock() != mesh) {
    // A new mesh, or another one at a freed one's address.
    e.owner = mesh;
    e.revision = 0;
  }
  // The revision is stored before validation, so a bad mesh is checked and logged once and then
  // stays null until it changes. A mesh without triangles is null too, but without a log line.
  if (e.revision != mesh->revision) {
    e.revision = mesh->revision;
    std::string problem = mesh->Validate();
    e.valid = problem.empty() && !mesh->triangles.empty();
    if (!problem.empty()) Log::Error("mesh '" + mesh->name + "' is not drawn: " + problem);
    if (e.valid) Upload(*mesh, e.gpu);
  }
  return e.valid ? &e.gpu : nullptr;
}

void GpuMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// Glyph atlases and the white texture live until here; Collect only walks the asset textures.
GpuTextureCache::~GpuTextureCache() {
  for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
  for (auto& [k, id] : atlases_) glDeleteTextures(1, &id);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint GpuTextureCache::White() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

// A texture with no size or too few pixels also gets the white one: 64 x 64 needs at least 16384
// bytes. This keeps glTexImage2D from reading past the pixel array.
GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture, int mipBase) {
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
    return White();
  Entry& e = entries_[texture.get()];
  if (e.owner.lock() != texture) {
    e.owner = texture;
    e.revision = 0;
  }
  // The mip base is part of the match, so a changed quality setting uploads again, and asking for
  // one texture with two different bases in turn uploads it each time.
  if (e.revision == texture->revision && e.mipBase == mipBase && e.id) return e.id;
  e.revision = texture->revision;
  e.mipBase = mipBase;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are stored bottom first, which is how GL counts them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  const GLint wrap = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const bool point = texture->filterMode == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  if (texture->mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint minFilter = point ? GL_NEAREST_MIPMAP_NEAREST
                            : (texture->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    int levels = 0;
    // Counts the halvings down to 1, which is the index of the smallest level: 256 x 64 gives 8,
    // and 100 x 50 gives 6 (50, 25, 12, 6, 3, 1). The clamp keeps the base on a level that exists.
    for (int s = std::max(texture->width, texture->height); s > 1; s /= 2) ++levels;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::clamp(mipBase, 0, levels));
  } else {
    // GL's default minifying filter wants mipmaps, and without them the texture would be
    // incomplete. The base level goes back to 0 because this name may have held a mipmapped
    // texture before.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  }
  return e.id;
}

// The serial alone identifies the contents: an atlas whose pixels change is uploaded again only
// under a new serial.
GLuint GpuTextureCache::Atlas(const GlyphAtlas& atlas) {
  auto it = atlases_.find(atlas.serial);
  if (it != atlases_.end()) return it->second;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // With GL's default alignment of 4, a one-byte-per-pixel atlas 101 wide would be read as rows of
  // 104 bytes and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlases_[atlas.serial] = id;
  return id;
}

void GpuTextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sniper
