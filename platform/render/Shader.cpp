/*
 * Holds the process-wide list of shader descriptions, looked up by name. The built-in entries are
 * created on the first call that touches the list, and Register then replaces an entry of the same
 * name or appends a new one. Lookups are linear and match names exactly, including case.
 */
#include "platform/render/Shader.h"

#include <memory>

namespace sniper {

namespace {

ShaderProperty Col(const char* n, Vec4 v) { return {n, ShaderPropertyType::Color, v}; }
// A float travels in x of the four-component value; the other components stay zero.
ShaderProperty Flt(const char* n, float v) { return {n, ShaderPropertyType::Float, {v, 0, 0, 0}}; }
ShaderProperty Tex(const char* n) { return {n, ShaderPropertyType::Texture, {0, 0, 0, 0}}; }

// Pointers into this list stay valid: entries are never erased, only replaced in place.
std::vector<std::unique_ptr<Shader>>& Table() {
  // A function-local static is built on first use, so static initialisers in other source files
  // can call Register or Find without depending on initialisation order.
  static std::vector<std::unique_ptr<Shader>> table = [] {
    const Vec4 white{1, 1, 1, 1}, black{0, 0, 0, 1};
    // Standard must stay first, because Default() returns the front entry.
    std::vector<Shader> list = {
        {"Standard", RenderQueue::Geometry, BlendMode::Opaque, true,
         {Col("_Color", white), Tex("_MainTex"), Flt("_Glossiness", 0.5f), Flt("_Metallic", 0.0f), Tex("_BumpMap"),
          Col("_EmissionColor", black), Tex("_EmissionMap"), Flt("_Cutoff", 0.5f)}},
        {"Unlit", RenderQueue::Geometry, BlendMode::Opaque, false, {Col("_Color", white), Tex("_MainTex")}},
        {"Transparent", RenderQueue::Transparent, BlendMode::AlphaBlend, true,
         {Col("_Color", white), Tex("_MainTex"), Col("_EmissionColor", black)}},
        {"Cutout", RenderQueue::AlphaTest, BlendMode::Cutout, true,
         {Col("_Color", white), Tex("_MainTex"), Flt("_Cutoff", 0.5f)}},
        {"Particles", RenderQueue::Transparent, BlendMode::Additive, false,
         {Col("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f}), Tex("_MainTex")}},
        {"Particles/Alpha Blended", RenderQueue::Transparent, BlendMode::AlphaBlend, false,
         {Col("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f}), Tex("_MainTex")}},
        {"UI", RenderQueue::Transparent, BlendMode::AlphaBlend, false, {Col("_Color", white), Tex("_MainTex")}},
        {"Skybox", RenderQueue::Background, BlendMode::Opaque, false,
         {Col("_Tint", {0.5f, 0.5f, 0.5f, 0.5f}), Tex("_MainTex"), Flt("_Exposure", 1.0f)}},
    };
    std::vector<std::unique_ptr<Shader>> out;
    // Each shader gets its own heap allocation, so growing the outer vector moves only the owning
    // pointers and not the shaders that callers point to.
    for (Shader& s : list) out.push_back(std::make_unique<Shader>(std::move(s)));
    return out;
  }();
  return table;
}

}  // namespace

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
  for (const ShaderProperty& p : properties)
    if (p.name == property) return &p;
  return nullptr;
}

const Shader* Shader::Find(std::string_view name) {
  for (auto& s : Table())
    if (s->name == name) return s.get();
  return nullptr;
}

const Shader& Shader::Default() { return *Table().front(); }

// Replacing assigns into the existing object, so a pointer from an earlier Find sees the new
// description. Pointers from FindProperty do not survive this, since the old property list is
// replaced.
void Shader::Register(Shader shader) {
  for (auto& s : Table())
    if (s->name == shader.name) {
      *s = std::move(shader);
      return;
    }
  Table().push_back(std::make_unique<Shader>(std::move(shader)));
}

}  // namespace sniper
