#pragma once
// Shaders as the game names them: each has a default render queue, a blend
// mode and the properties (with defaults) a material of it starts with. The
// back-end maps the name to a GPU program.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sniper {

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;  // and above: drawn back to front, blended
inline constexpr int Overlay = 4000;
inline constexpr int FirstTransparent = 2501;
}  // namespace RenderQueue

enum class BlendMode { Opaque = 0, Cutout = 1, AlphaBlend = 2, Additive = 3 };

enum class ShaderPropertyType { Color = 0, Float = 1, Vector = 2, Texture = 3 };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vec4 value{0, 0, 0, 0};  // default colour / vector; x for a float
};

struct Shader {
  std::string name;
  int renderQueue = RenderQueue::Geometry;
  BlendMode blend = BlendMode::Opaque;
  bool lit = true;  // takes lights and fog
  std::vector<ShaderProperty> properties;

  const ShaderProperty* FindProperty(std::string_view property) const;

  // "Standard", "Unlit", "Transparent", "Cutout", "Particles" (additive),
  // "Particles/Alpha Blended", "UI", "Skybox". Null when unknown.
  static const Shader* Find(std::string_view name);
  static const Shader& Default();  // Standard
  // Adds or replaces a shader description (back-ends with their own shaders).
  static void Register(Shader shader);
};

}  // namespace sniper
