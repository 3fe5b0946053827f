/*
 * Keeps a material's property values in one flat list searched by name, and builds materials from
 * JSON. A material starts with its shader's defaults; setters then go through Ensure, which finds
 * or adds the entry and raises the revision, while getters go through Find and fall back to a
 * fixed value when the name is absent. File loading runs from the registered loader through
 * LoadJson to FromJson, which uses the same setters, so a loaded material ends up in the same
 * state as one made in code.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <fstream>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

namespace {

// The size test comes first because s.size() - n would wrap round for a string shorter than the
// suffix.
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Constructing the static object below registers the loader during static initialisation, so no
// explicit call is needed. The extension test is case-sensitive.
struct MaterialLoaderRegistrar {
  MaterialLoaderRegistrar() {
    Assets::RegisterLoader(typeid(Material), "Material",
                           [](const std::string& fullPath, const std::string& assetPath, std::string& error)
                               -> std::shared_ptr<Asset> {
                             if (!EndsWith(assetPath, ".json")) {
                               error = assetPath + ": a material file must be a .json file";
                               return nullptr;
                             }
                             return Material::LoadJson(fullPath, assetPath, error);
                           });
  }
};
MaterialLoaderRegistrar s_materialLoader;

// Gives a usable shader even for an unknown name, since the constructor has no way to report
// failure. FromJson looks the shader up itself and fails instead.
const Shader& ShaderOrDefault(std::string_view name) {
  if (const Shader* s = Shader::Find(name)) return *s;
  Log::Error(Str("Material: unknown shader '", name, "', using Standard"));
  return Shader::Default();
}

// Entries of out past the array's length are left alone, so callers preset them with defaults. A
// failure part way may already have written some entries; out needs room for maxCount floats.
bool ReadFloats(const Json& j, size_t minCount, size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

Material::Material(std::string_view shaderName) : Material(ShaderOrDefault(shaderName)) {}

// Only the shader's address is kept, so the shader must outlive the material.
Material::Material(const Shader& shader) : shader_(&shader) {
  name = shader.name;
  AddShaderDefaults();
}

// The property list is copied, but its texture pointers still refer to the same textures.
// revision_ is not carried over: the instance starts again at 1. Copying an instance adds the
// suffix a second time.
Material::Material(const Material& other)
    : Asset(other),
      name(other.name + " (Instance)"),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      properties_(other.properties_) {}

// Built on the first call and then shared by every caller, so a change made through one pointer
// shows wherever the material is used.
const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>(Shader::Default());
    d->name = "Default-Material";
    d->path = "builtin:default-material";
    return d;
  }();
  return m;
}

void Material::AddShaderDefaults() {
  for (const ShaderProperty& p : shader_->properties) {
    // Names already present are skipped, which is how SetShader keeps values set earlier. Entries
    // of the previous shader also stay, even if the new one has no such property.
    if (Find(p.name)) continue;
    MaterialProperty mp;
    mp.name = p.name;
    mp.type = p.type;
    mp.value = p.value;
    properties_.push_back(std::move(mp));
  }
}

bool Material::SetShader(std::string_view shaderName) {
  // Looked up before anything is touched, so an unknown name leaves the material as it was.
  const Shader* s = Shader::Find(shaderName);
  if (!s) {
    Log::Error(Str("Material '", name, "': unknown shader '", shaderName, "'"));
    return false;
  }
  shader_ = s;
  AddShaderDefaults();
  ++revision_;
  return true;
}

void Material::SetRenderQueue(int queue) {
  // Every negative value becomes -1, which renderQueue() reads as the shader's queue; 0 is a real
  // queue.
  renderQueue_ = queue < 0 ? -1 : queue;
  ++revision_;
}

// The pointer goes into properties_ and is good only until an entry is added.
const MaterialProperty* Material::Find(std::string_view property) const {
  for (const MaterialProperty& p : properties_)
    if (p.name == property) return &p;
  return nullptr;
}

// The type is used only for a new entry; an existing one keeps its own. The revision rises before
// the caller writes through the reference, and does so even if the value turns out the same. Use
// the reference at once: the next added entry may move the list.
MaterialProperty& Material::Ensure(std::string_view property, ShaderPropertyType type) {
  ++revision_;
  for (MaterialProperty& p : properties_)
    if (p.name == property) return p;
  MaterialProperty mp;
  mp.name = std::string(property);
  mp.type = type;
  properties_.push_back(std::move(mp));
  return properties_.back();
}

Color Material::GetColor(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  // The stored type is not checked: a float property holding 0.5 reads as (0.5, 0, 0, 0).
  return p ? Color(p->value.x, p->value.y, p->value.z, p->value.w) : Color::Clear();
}
void Material::SetColor(std::string_view property, const Color& c) {
  Ensure(property, ShaderPropertyType::Color).value = {c.r, c.g, c.b, c.a};
}
float Material::GetFloat(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->value.x : 0.0f;
}
void Material::SetFloat(std::string_view property, float v) {
  Ensure(property, ShaderPropertyType::Float).value = {v, 0, 0, 0};
}
Vec4 Material::GetVector(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->value : Vec4(0.0f);
}
void Material::SetVector(std::string_view property, const Vec4& v) {
  Ensure(property, ShaderPropertyType::Vector).value = v;
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->texture : nullptr;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  // Offset and scale keep their values when the texture is replaced.
  Ensure(property, ShaderPropertyType::Texture).texture = std::move(texture);
}
Vec2 Material::GetTextureOffset(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->offset : Vec2(0.0f);
}
void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
  // Works before a texture is set: the new entry has a null texture and keeps the offset for
  // later.
  Ensure(property, ShaderPropertyType::Texture).offset = offset;
}
Vec2 Material::GetTextureScale(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->scale : Vec2(1.0f);
}
void Material::SetTextureScale(std::string_view property, const Vec2& scale) {
  Ensure(property, ShaderPropertyType::Texture).scale = scale;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  for (const MaterialProperty& p : other.properties_) {
    MaterialProperty& mine = Ensure(p.name, p.type);
    // Overwrites the whole entry, including type, texture, offset and scale. Properties that only
    // this material has are kept.
    mine = p;
  }
  renderQueue_ = other.renderQueue_;
}

// Stops at the first problem with a null result and the reason in error, so a half-filled material
// never gets out.
std::shared_ptr<Material> Material::FromJson(const Json& doc, const std::string& file, std::string& error) {
  // The result is null every time, so the bool readers below write fail(...) != nullptr to set the
  // error and return false in one step.
  auto fail = [&](const std::string& pointer, const std::string& what) -> std::shared_ptr<Material> {
    error = file + ": " + pointer + ": " + what;
    return nullptr;
  };
  if (!doc.is_object()) return fail("", "expected a JSON object");
  // Refusing unknown keys turns a misspelt one into an error instead of a value silently left at
  // its default.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    static const char* known[] = {"shader", "renderQueue", "colors", "floats", "vectors", "textures", "name"};
    if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
      return fail("/" + it.key(), "unknown key");
  }
  auto sh = doc.find("shader");
  if (sh == doc.end() || !sh->is_string()) return fail("/shader", "expected a shader name");
  const Shader* shader = Shader::Find(sh->get<std::string>());
  if (!shader) return fail("/shader", "unknown shader '" + sh->get<std::string>() + "'");
  auto m = std::make_shared<Material>(*shader);
  m->name = file;
  if (auto it = doc.find("name"); it != doc.end()) {
    if (!it->is_string()) return fail("/name", "expected a string");
    m->name = it->get<std::string>();
  }
  if (auto it = doc.find("renderQueue"); it != doc.end()) {
    if (!it->is_number_integer() || it->get<int>() < -1 || it->get<int>() > 5000)
      return fail("/renderQueue", "expected an integer from -1 to 5000");
    m->SetRenderQueue(it->get<int>());
  }
  // An absent section counts as success. Property names are not checked against the shader; one it
  // lacks is added as an extra entry.
  auto section = [&](const char* key, auto&& read) -> bool {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_object()) {
      fail(std::string("/") + key, "expected an object of property names");
      return false;
    }
    for (auto p = it->begin(); p != it->end(); ++p)
      if (!read(p.key(), p.value(), std::string("/") + key + "/" + p.key())) return false;
    return true;
  };
  bool ok = section("colors", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    // Alpha is preset to 1, so [1, 0, 0] gives opaque red.
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(v, 3, 4, c)) return fail(ptr, "expected [r, g, b] or [r, g, b, a]") != nullptr;
    m->SetColor(prop, Color(c[0], c[1], c[2], c[3]));
    return true;
  });
  // The ok && chain skips later sections after a failure, so the first error is the one reported.
  ok = ok && section("floats", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    if (!v.is_number()) return fail(ptr, "expected a number") != nullptr;
    m->SetFloat(prop, v.get<float>());
    return true;
  });
  ok = ok && section("vectors", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    float c[4] = {0, 0, 0, 0};
    if (!ReadFloats(v, 2, 4, c)) return fail(ptr, "expected 2 to 4 numbers") != nullptr;
    m->SetVector(prop, Vec4(c[0], c[1], c[2], c[3]));
    return true;
  });
  ok = ok && section("textures", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    // Points at the path in either form: the value itself, or the "texture" member of an object.
    const Json* texPath = &v;
    float offset[2] = {0, 0}, scale[2] = {1, 1};
    if (v.is_object()) {
      auto t = v.find("texture");
      if (t == v.end()) return fail(ptr + "/texture", "missing") != nullptr;
      texPath = &*t;
      if (auto o = v.find("offset"); o != v.end() && !ReadFloats(*o, 2, 2, offset))
        return fail(ptr + "/offset", "expected [x, y]") != nullptr;
      if (auto s = v.find("scale"); s != v.end() && !ReadFloats(*s, 2, 2, scale))
        return fail(ptr + "/scale", "expected [x, y]") != nullptr;
    }
    std::shared_ptr<Texture> tex;
    // A null path is allowed: the texture stays empty while offset and scale still apply.
    if (!texPath->is_null()) {
      if (!texPath->is_string()) return fail(ptr, "expected a texture path") != nullptr;
      std::string texError;
      tex = Assets::Load<Texture>(texPath->get<std::string>(), &texError);
      if (!tex) return fail(ptr, texError) != nullptr;
    }
    m->SetTexture(prop, tex);
    m->SetTextureOffset(prop, {offset[0], offset[1]});
    m->SetTextureScale(prop, {scale[0], scale[1]});
    return true;
  });
  if (!ok) return nullptr;
  return m;
}

std::shared_ptr<Material> Material::LoadJson(const std::string& fullPath, const std::string& file,
                                             std::string& error) {
  Json doc;
  if (!DataFile::ReadJson(fullPath, doc, error, file)) return nullptr;
  return FromJson(doc, file, error);
}

}  // namespace sniper
