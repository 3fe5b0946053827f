// Reader for the OBJ subset described in Mesh.h.
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "platform/core/DataFile.h"
#include "platform/core/StdCompat.h"
#include "platform/render/Mesh.h"

namespace sniper {

namespace {

// Splits one line into words without copying. The words are views into the line buffer, so they
// hold only until the next line is read. '\r' counts as a space, so CRLF files leave nothing stuck
// to the last word.
struct Cursor {
  std::string_view s;
  void SkipSpace() {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  }
  std::string_view Word() {
    SkipSpace();
    size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t' && s[n] != '\r') ++n;
    std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
  }
  bool AtEnd() {
    SkipSpace();
    return s.empty();
  }
};

// Accepts the whole word or nothing: "1.5x", an empty word, infinities and NaN all fail. A leading
// '+' is stripped first because from_chars-style parsing does not take one.
bool ParseFloat(std::string_view w, float& out) {
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  auto [p, ec] = FloatFromChars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
}

bool ParseInt(std::string_view w, long& out) {
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size();
}

struct Corner {
  long v = 0, t = 0, n = 0;  // 0-based after resolving; -1 when absent
  bool operator==(const Corner&) const = default;
};
// Collisions only cost time, since equality compares all three indices.
struct CornerHash {
  size_t operator()(const Corner& c) const {
    return std::hash<long>()(c.v) ^ (std::hash<long>()(c.t) * 31u) ^ (std::hash<long>()(c.n) * 1000003u);
  }
};

}  // namespace

// Reads line by line, growing the position, normal and uv pools, and turns each distinct v/t/n
// combination into one mesh vertex. It stops at the first bad line with null and a message in
// error; on success error is left as it was.
std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, const std::string& file, std::string& error) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  auto mesh = std::make_shared<Mesh>();
  std::unordered_map<Corner, uint32_t, CornerHash> corners;
  bool missingNormal = false;
  int line = 0;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(line) + ": " + what;
    return nullptr;
  };
  // Reads n numbers (plus up to `optional` more that are ignored).
  auto numbers = [](Cursor& c, int n, int optional, float* out) {
    for (int i = 0; i < n; ++i)
      if (!ParseFloat(c.Word(), out[i])) return false;
    float ignored;
    for (int i = 0; i < optional && !c.AtEnd(); ++i)
      if (!ParseFloat(c.Word(), ignored)) return false;
    return c.AtEnd();
  };
  // One index of a corner: 1-based, negative counts back from the latest.
  auto resolve = [](std::string_view w, size_t count, long& out) {
    long i = 0;
    if (!ParseInt(w, i) || i == 0) return false;
    // With 8 entries so far, 1 gives 0, 8 gives 7, -1 gives 7 and -8 gives 0; 9 and -9 fail the
    // range check below.
    out = i > 0 ? i - 1 : static_cast<long>(count) + i;
    return out >= 0 && out < static_cast<long>(count);
  };

  std::istringstream in(text);
  std::string raw;
  std::vector<uint32_t> face;
  while (std::getline(in, raw)) {
    ++line;
    Cursor c{raw};
    std::string_view key = c.Word();
    if (key.empty() || key.front() == '#') continue;
    if (key == "v") {
      float p[3];
      if (!numbers(c, 3, 1, p)) return fail("expected 3 numbers after 'v'");
      positions.push_back({-p[0], p[1], p[2]});
    } else if (key == "vn") {
      float p[3];
      if (!numbers(c, 3, 0, p)) return fail("expected 3 numbers after 'vn'");
      // Normals are mirrored in x just like positions, or they would no longer match the surface.
      normals.push_back(Vector3::Normalized({-p[0], p[1], p[2]}));
    } else if (key == "vt") {
      // The second coordinate starts at 0 because a line may carry just one: "vt 0.5" gives (0.5,
      // 0). A third number is parsed and dropped.
      float p[2] = {0, 0};
      if (!ParseFloat(c.Word(), p[0])) return fail("expected 2 numbers after 'vt'");
      if (!c.AtEnd() && !numbers(c, 1, 1, p + 1)) return fail("expected 2 numbers after 'vt'");
      uvs.push_back({p[0], p[1]});
    } else if (key == "f") {
      face.clear();
      while (!c.AtEnd()) {
        std::string_view w = c.Word();
        Corner k{-1, -1, -1};
        size_t s1 = w.find('/');
        std::string_view vs = w.substr(0, s1), ts, ns;
        if (s1 != std::string_view::npos) {
          std::string_view rest = w.substr(s1 + 1);
          size_t s2 = rest.find('/');
          // For "5//7" rest is "/7", so ts is empty and ns is "7". An empty texture index counts
          // as absent and leaves k.t at -1.
          ts = rest.substr(0, s2);
          if (s2 != std::string_view::npos) {
            ns = rest.substr(s2 + 1);
            if (ns.empty()) return fail("corner '" + std::string(w) + "' has an empty normal index");
          }
        }
        if (!resolve(vs, positions.size(), k.v))
          return fail("position index in '" + std::string(w) + "' is not one of the " +
                      std::to_string(positions.size()) + " positions so far");
        if (!ts.empty() && !resolve(ts, uvs.size(), k.t))
          return fail("texture index in '" + std::string(w) + "' is not one of the " + std::to_string(uvs.size()) +
                      " texture coordinates so far");
        if (!ns.empty() && !resolve(ns, normals.size(), k.n))
          return fail("normal index in '" + std::string(w) + "' is not one of the " + std::to_string(normals.size()) +
                      " normals so far");
        // The new index is the vertex count before the push below. Corners with the same three
        // indices share a vertex; a different uv or normal at the same position makes a new one.
        auto [it, added] = corners.try_emplace(k, static_cast<uint32_t>(mesh->vertices.size()));
        if (added) {
          mesh->vertices.push_back(positions[static_cast<size_t>(k.v)]);
          // A placeholder is pushed even when the corner names no uv or normal, so that both
          // arrays stay one per vertex.
          mesh->uv.push_back(k.t >= 0 ? uvs[static_cast<size_t>(k.t)] : Vec2(0.0f));
          mesh->normals.push_back(k.n >= 0 ? normals[static_cast<size_t>(k.n)] : Vec3(0.0f));
          missingNormal |= k.n < 0;
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail("a face needs at least 3 corners, found " + std::to_string(face.size()));
      // Fan, with the winding reversed for the mirrored x axis.
      for (size_t k = 1; k + 1 < face.size(); ++k)
        mesh->triangles.insert(mesh->triangles.end(), {face[0], face[k + 1], face[k]});
    } else if (key == "usemtl") {
      // Closes the open sub-mesh at the current index count and opens the next. Faces before the
      // first usemtl get a range of their own: 3 triangles, usemtl, 2 triangles ends as {0, 9} and
      // {9, 6}. A range without faces is dropped, so it takes up no material slot.
      uint32_t start = static_cast<uint32_t>(mesh->triangles.size());
      if (mesh->subMeshes.empty()) {
        if (start > 0) mesh->subMeshes.push_back({0, start});
      } else {
        SubMesh& last = mesh->subMeshes.back();
        last.indexCount = start - last.indexStart;
        if (last.indexCount == 0) mesh->subMeshes.pop_back();
      }
      mesh->subMeshes.push_back({start, 0});
    } else if (key == "o" || key == "g" || key == "s" || key == "mtllib" || key == "l") {
      continue;
    } else {
      return fail("unsupported statement '" + std::string(key) + "'");
    }
  }
  if (!mesh->subMeshes.empty()) {
    SubMesh& last = mesh->subMeshes.back();
    last.indexCount = static_cast<uint32_t>(mesh->triangles.size()) - last.indexStart;
    if (last.indexCount == 0 && mesh->subMeshes.size() > 1) mesh->subMeshes.pop_back();
    // One range covers all triangles, which an empty list already means.
    if (mesh->subMeshes.size() == 1) mesh->subMeshes.clear();
  }
  if (mesh->triangles.empty()) {
    error = file + ": no faces";
    return nullptr;
  }
  // A single corner without a normal replaces the file's normals throughout. The zero placeholders
  // must not survive to shading.
  if (missingNormal) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->name = file;
  return mesh;
}

// The file is opened by fullPath, while file serves for messages and becomes the mesh name.
std::shared_ptr<Mesh> Mesh::LoadObj(const std::string& fullPath, const std::string& file, std::string& error) {
  std::string text;
  if (!DataFile::ReadText(fullPath, text, error, file)) return nullptr;
  return ParseObj(text, file, error);
}

}  // namespace sniper
