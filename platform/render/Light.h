#pragma once
// A light source. Directional lights shine along the object's forward axis;
// spot lights from its position along forward within spotAngle; point lights
// in every direction up to range.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;       // multiplier of color
  float range = 10.0f;          // metres, point and spot
  float spotAngle = 30.0f;      // full cone angle in degrees, spot
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;  // 0..1
  int cullingMask = -1;         // layers lit

  static void Reflect(TypeBuilder<Light>& t);

  void OnEnable() override;
  void OnDisable() override;

  Vec3 direction() const;  // world forward
  // Share of the light reaching a point by distance and cone (0..1), as the
  // back-end's falloff computes it; 1 for directional lights.
  float Attenuation(const Vec3& worldPoint) const;
};

}  // namespace sniper
