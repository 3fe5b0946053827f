/*
 * Builds sprites from a JSON description or from a plain image, and converts their pixel rect to
 * texture coordinates. A static object registers the loader with Assets during static
 * initialisation; the loader picks the route by file extension. Both routes pass through
 * FromTexture, so a JSON file only overrides the defaults of a whole-texture sprite.
 */
#include "platform/render/Sprite.h"

#include "platform/core/DataFile.h"
#include "platform/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace sniper {

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the suffix.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Demands exactly n numbers. A failure midway leaves out partly written, so the caller must
// discard it, as LoadSpriteFile does by returning null.
bool ReadVec(const Json& j, int n, float* out) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// A sprite file: a texture and the rect, pivot and border within it.
std::shared_ptr<Sprite> LoadSpriteFile(const std::string& fullPath, const std::string& assetPath, std::string& error) {
  Json doc;
  if (!DataFile::ReadJson(fullPath, doc, error, assetPath)) return nullptr;
  if (!doc.is_object()) {
    error = assetPath + ": /: not a JSON object";
    return nullptr;
  }
  auto texIt = doc.find("texture");
  if (texIt == doc.end() || !texIt->is_string()) {
    error = assetPath + ": /texture: expected a texture path";
    return nullptr;
  }
  std::string texError;
  auto tex = Assets::Load<Texture>(texIt->get<std::string>(), &texError);
  if (!tex) {
    error = assetPath + ": /texture: " + texError;
    return nullptr;
  }
  auto s = Sprite::FromTexture(tex);
  struct VecField {
    const char* name;
    int n;
    float* dst;
  };
  // These start from the whole-texture defaults, so a field absent from the file keeps its
  // default.
  float pivot[2] = {s->pivot.x, s->pivot.y};
  float rect[4] = {s->rect.x, s->rect.y, s->rect.z, s->rect.w};
  float border[4] = {0, 0, 0, 0};
  for (VecField f : {VecField{"rect", 4, rect}, VecField{"pivot", 2, pivot}, VecField{"border", 4, border}}) {
    auto it = doc.find(f.name);
    if (it == doc.end()) continue;
    if (!ReadVec(*it, f.n, f.dst)) {
      error = assetPath + ": /" + f.name + ": expected " + std::to_string(f.n) + " numbers";
      return nullptr;
    }
  }
  // Runs even when the file gives no rect. In a 64x64 texture, [32, 0, 40, 16] is refused because
  // 32 + 40 = 72 exceeds 64, while a rect ending exactly at 64 passes.
  if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > tex->width ||
      rect[1] + rect[3] > tex->height) {
    error = assetPath + ": /rect: outside the " + std::to_string(tex->width) + "x" + std::to_string(tex->height) +
            " texture";
    return nullptr;
  }
  if (auto it = doc.find("pixelsPerUnit"); it != doc.end()) {
    if (!it->is_number() || it->get<float>() <= 0) {
      error = assetPath + ": /pixelsPerUnit: expected a number > 0";
      return nullptr;
    }
    s->pixelsPerUnit = it->get<float>();
  }
  s->rect = {rect[0], rect[1], rect[2], rect[3]};
  s->pivot = {pivot[0], pivot[1]};
  s->border = {border[0], border[1], border[2], border[3]};
  return s;
}

struct SpriteLoaderRegistrar {
  SpriteLoaderRegistrar() {
    Assets::RegisterLoader(typeid(Sprite), "Sprite",
                           [](const std::string& fullPath, const std::string& assetPath, std::string& error)
                               -> std::shared_ptr<Asset> {
                             std::shared_ptr<Sprite> s;
                             if (EndsWith(assetPath, ".json")) {
                               s = LoadSpriteFile(fullPath, assetPath, error);
                             } else {
                               // An image as a sprite: the whole texture, sharing the texture asset.
                               auto tex = Assets::Load<Texture>(assetPath, &error);
                               // On failure s stays null and error already holds the texture
                               // loader's message.
                               if (tex) s = Sprite::FromTexture(tex);
                             }
                             if (s) s->name = assetPath;
                             return s;
                           });
  }
};
SpriteLoaderRegistrar s_spriteLoader;

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec4 rect, Vec2 pivot, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->texture = texture ? std::move(texture) : Texture::White();
  s->rect = rect;
  s->pivot = pivot;
  s->border = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
  // White must be substituted before the size is read below, and the rect must be computed before
  // the pointer is moved into Create.
  if (!texture) texture = Texture::White();
  Vec4 rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  return Create(std::move(texture), rect);
}

// For a 128x64 texture, rect (32, 16, 64, 32) gives (0.25, 0.25, 0.75, 0.75). Without a usable
// texture size it returns the full range instead of dividing by zero.
Vec4 Sprite::uv() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace sniper
