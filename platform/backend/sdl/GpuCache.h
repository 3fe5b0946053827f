#pragma once
// GPU copies of meshes and textures. Entries hold weak references to the
// assets: a freed asset's entry is dropped at the next Collect even when a
// new asset lands at the same address, and a changed revision re-uploads.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Math.h"

namespace sniper {

class Mesh;
class Texture;
struct GlyphAtlas;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  bool colored = false;  // some vertex colour is not white
  bool faceted = false;  // each triangle's corners share one normal (planes, boxes)
  bool planar = false;   // one normal for the whole mesh: a floor or a wall hides almost nothing
  Vec3 normal{0, 1, 0};  // that normal, when planar
};

class GpuMeshCache {
 public:
  ~GpuMeshCache();
  // Null for an empty or inconsistent mesh (logged once per revision).
  const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
  void Collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Mesh> owner;
    uint32_t revision = 0;
    bool valid = false;
    GpuMesh gpu;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

class GpuTextureCache {
 public:
  ~GpuTextureCache();
  // The texture's GL name, uploaded as needed; the white texture for null.
  // `mipBase` skips that many of the largest mip levels (quality setting).
  GLuint Get(const std::shared_ptr<Texture>& texture, int mipBase = 0);
  GLuint White();
  // A one-channel glyph atlas.
  GLuint Atlas(const GlyphAtlas& atlas);
  void Collect();
  size_t size() const { return entries_.size() + atlases_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    uint32_t revision = 0;
    int mipBase = 0;
    GLuint id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  std::unordered_map<uint32_t, GLuint> atlases_;
  GLuint white_ = 0;
};

}  // namespace sniper
