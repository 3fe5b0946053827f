/*
 * Enters enabled lights in the render world, takes them out when disabled, and works out what
 * share of a light reaches a point from its distance and, for spots, its angle off the forward
 * axis.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("cullingMask", &Light::cullingMask);
}
SNIPER_COMPONENT(Light)
SNIPER_ENUM(LightType, "LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}})
SNIPER_ENUM(LightShadows, "LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}})

void Light::OnEnable() { RenderWorld::Get().Add(this); }

// Find can return null, and then there is nothing to leave.
void Light::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

Vec3 Light::direction() const { return transform()->forward(); }

float Light::Attenuation(const Vec3& worldPoint) const {
  if (type == LightType::Directional) return 1.0f;
  Vec3 d = worldPoint - transform()->position();
  float dist = glm::length(d);
  // Returning here also keeps a zero range out of the division below.
  if (range <= 0.0f || dist >= range) return 0.0f;
  // Smooth falloff reaching exactly 0 at range.
  float k = dist / range;
  // Halfway out, k = 0.5 gives 0.75, squared to 0.5625.
  float a = Mathf::Clamp01(1.0f - k * k);
  a *= a;
  if (type == LightType::Spot) {
    // At the light itself d has no direction to take an angle from.
    if (dist <= 0.0f) return a;
    float angle = Vector3::Angle(direction(), d);
    float half = spotAngle * 0.5f;
    if (angle >= half) return 0.0f;
    // Soft edge over the outer fifth of the cone.
    a *= Mathf::Clamp01((half - angle) / std::max(half * 0.2f, 1e-3f));
  }
  return a;
}

}  // namespace sniper
