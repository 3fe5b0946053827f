#pragma once
// Scene-wide look: fog, ambient light, sky. One per scene; the most recently
// enabled one is current, and without any the defaults of a new one apply.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Material.h"

namespace sniper {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The values, as the back-end reads them.
struct RenderEnvironment {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;        // exponential modes, per metre
  float fogStartDistance = 0.0f;   // linear mode, metres
  float fogEndDistance = 300.0f;   // linear mode, metres
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  float ambientIntensity = 1.0f;
  Color skyColor{0.5f, 0.65f, 0.85f, 1.0f};  // sky and skybox-cleared cameras without a skybox material
  std::shared_ptr<Material> skybox;

  // Share of a surface's colour that fog replaces at a distance (0..1).
  float FogAmount(float distance) const;
};

class RenderSettings : public Behaviour {
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  float ambientIntensity = 1.0f;
  Color skyColor{0.5f, 0.65f, 0.85f, 1.0f};
  std::shared_ptr<Material> skybox;

  static void Reflect(TypeBuilder<RenderSettings>& t);

  void OnEnable() override;
  void OnDisable() override;

  // The current component, or null.
  static RenderSettings* current();
  // The current values (defaults without a component).
  static RenderEnvironment Environment();

  RenderEnvironment values() const;
};

}  // namespace sniper
