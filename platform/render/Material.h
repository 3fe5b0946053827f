#pragma once
// A shader and the values of its properties, by shader property name
// ("_Color", "_TintColor", "_EmissionColor", "_MainTex", ...). Loaded from
// "materials/x.json" or made in code; copying one makes an instance material
// that can change without touching the original.
//
// File format (every key optional except "shader"):
//   {"shader": "Standard", "renderQueue": 2000,
//    "colors":   {"_Color": [1, 0, 0, 1]},
//    "floats":   {"_Glossiness": 0.2},
//    "vectors":  {"_Wind": [1, 0, 0, 0]},
//    "textures": {"_MainTex": "textures/wood.png",
//                 "_BumpMap": {"texture": "textures/wood_n.png", "offset": [0, 0], "scale": [2, 2]}}}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace sniper {

struct MaterialProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vec4 value{0, 0, 0, 0};            // colour rgba, vector, or x for a float
  std::shared_ptr<Texture> texture;  // texture properties; null = the shader's default (white)
  Vec2 offset{0, 0};                 // texture offset in uv units
  Vec2 scale{1, 1};                  // texture tiling
};

class Material : public Asset {
 public:
  // Unknown shader names log an error and fall back to "Standard".
  explicit Material(std::string_view shaderName = "Standard");
  explicit Material(const Shader& shader);
  // An instance: the same shader, queue and values, named "<name> (Instance)".
  Material(const Material& other);
  Material& operator=(const Material& other) = default;

  static std::shared_ptr<Material> Create(std::string_view shaderName = "Standard") {
    return std::make_shared<Material>(shaderName);
  }
  // The shared default material (Standard, white); never modify it.
  static const std::shared_ptr<Material>& Default();
  // Reads a material file; errors name the file and the JSON pointer.
  static std::shared_ptr<Material> LoadJson(const std::string& fullPath, const std::string& file, std::string& error);
  static std::shared_ptr<Material> FromJson(const Json& doc, const std::string& file, std::string& error);

  std::string name;

  const Shader& shader() const { return *shader_; }
  // Switching shader keeps every value already set and adds the new shader's defaults.
  bool SetShader(std::string_view shaderName);

  // -1 means the shader's queue.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
  void SetRenderQueue(int queue);
  bool isTransparent() const { return renderQueue() >= RenderQueue::FirstTransparent; }
  BlendMode blendMode() const { return shader_->blend; }

  // True for the shader's properties and for any value set on this material.
  bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }

  Color GetColor(std::string_view property) const;  // clear (0,0,0,0) when absent
  void SetColor(std::string_view property, const Color& c);
  float GetFloat(std::string_view property) const;  // 0 when absent
  void SetFloat(std::string_view property, float v);
  int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
  void SetInt(std::string_view property, int v) { SetFloat(property, static_cast<float>(v)); }
  Vec4 GetVector(std::string_view property) const;
  void SetVector(std::string_view property, const Vec4& v);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  Vec2 GetTextureOffset(std::string_view property) const;  // (0,0) when absent
  void SetTextureOffset(std::string_view property, const Vec2& offset);
  Vec2 GetTextureScale(std::string_view property) const;  // (1,1) when absent
  void SetTextureScale(std::string_view property, const Vec2& scale);

  // Shortcuts for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(const Vec2& v) { SetTextureOffset("_MainTex", v); }
  Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(const Vec2& v) { SetTextureScale("_MainTex", v); }

  // Takes every value of `other` (shader unchanged).
  void CopyPropertiesFromMaterial(const Material& other);

  // For the back-end: every property with its current value.
  const std::vector<MaterialProperty>& properties() const { return properties_; }
  uint32_t revision() const { return revision_; }  // bumped by every change

 private:
  const MaterialProperty* Find(std::string_view property) const;
  MaterialProperty& Ensure(std::string_view property, ShaderPropertyType type);
  void AddShaderDefaults();

  const Shader* shader_;
  int renderQueue_ = -1;
  std::vector<MaterialProperty> properties_;
  uint32_t revision_ = 1;
};

}  // namespace sniper
