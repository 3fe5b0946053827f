/*
 * Registers the scene's fog, ambient and sky settings with the RenderWorld while the component is
 * enabled, and hands them out as a plain RenderEnvironment. Environment() copies the current
 * component's values or falls back to defaults; FogAmount then works on that copy.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Reflection.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

SNIPER_ENUM(FogMode, "FogMode", {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}})

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
  t.Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("ambientIntensity", &RenderSettings::ambientIntensity)
      .Field("skyColor", &RenderSettings::skyColor)
      .Field("skybox", &RenderSettings::skybox);
}
SNIPER_COMPONENT(RenderSettings)

float RenderEnvironment::FogAmount(float distance) const {
  if (!fog) return 0.0f;
  // A negative distance would make the exponential mode return a negative share.
  distance = std::max(distance, 0.0f);
  switch (fogMode) {
    case FogMode::Linear:
      // An empty or reversed range becomes a hard edge at the end distance, avoiding a division by
      // zero.
      if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 1.0f : 0.0f;
      // With start 0 and end 300, a distance of 150 gives 0.5.
      return Mathf::Clamp01((distance - fogStartDistance) / (fogEndDistance - fogStartDistance));
    case FogMode::Exponential:
      return 1.0f - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      float d = fogDensity * distance;
      // Squaring keeps near fog thinner: at density 0.01 and 50 metres this gives about 0.22,
      // against 0.39 in Exponential mode.
      return 1.0f - std::exp(-d * d);
    }
  }
  return 0.0f;
}

void RenderSettings::OnEnable() { RenderWorld::Get().Add(this); }

void RenderSettings::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

RenderSettings* RenderSettings::current() { return RenderWorld::Get().renderSettings(); }

RenderEnvironment RenderSettings::values() const {
  RenderEnvironment e;
  e.fog = fog;
  e.fogColor = fogColor;
  e.fogMode = fogMode;
  e.fogDensity = fogDensity;
  e.fogStartDistance = fogStartDistance;
  e.fogEndDistance = fogEndDistance;
  e.ambientLight = ambientLight;
  e.ambientIntensity = ambientIntensity;
  e.skyColor = skyColor;
  // Copies the pointer, so the material itself stays shared with the component.
  e.skybox = skybox;
  return e;
}

RenderEnvironment RenderSettings::Environment() {
  RenderSettings* s = current();
  return s ? s->values() : RenderEnvironment();
}

}  // namespace sniper
