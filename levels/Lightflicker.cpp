/*
 * Moves a light's intensity along Perlin noise, reading the row picked in Start at the current
 * game time.
 */
#include "levels/Lightflicker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

namespace sniper {

void Lightflicker::Start() {
  seed_ = Random::Range(0.0f, 6.0f);
  light_ = GetComponent<Light>();
  if (!light_) Log::Warning("Lightflicker on '" + gameObject()->Path() + "': no Light to flicker");
}

void Lightflicker::Update() {
  // The noise value blends the two limits: with 0.5 and 2.5, a reading of 0.5 gives 1.5.
  if (Light* l = light_)
    l->intensity = Mathf::Lerp(minFlickerIntensity, maxFlickerIntensity, Mathf::PerlinNoise(seed_, Time::time()));
}

void Lightflicker::Reflect(TypeBuilder<Lightflicker>& t) {
  SNIPER_FIELDS(t, Lightflicker, minFlickerIntensity, maxFlickerIntensity);
}

SNIPER_COMPONENT(Lightflicker)

}  // namespace sniper
