/*
 * Checks a bullet description before flight and exposes its fields to reflection. Validate tests
 * the values in a fixed order and returns the message for the first failure, so one bad value can
 * hide another.
 */
#include "platform/ballistics/BulletProperties.h"
#include "platform/core/Reflection.h"

#include <cmath>

namespace sniper {

std::string BulletProperties::Validate() const {
  // The negated comparison also rejects NaN, which a plain test for zero or less would let
  // through.
  if (!(speed > 0.0f) || !std::isfinite(speed)) return "speed must be > 0";
  // With a zero step, the loops in Predict and Advance would never progress.
  if (!(simulationStep > 0.0f)) return "simulationStep must be > 0";
  if (!(maxDistance > 0.0f)) return "maxDistance must be > 0";
  if (!(lifeTime > 0.0f)) return "lifeTime must be > 0";
  if (!std::isfinite(gravityScale) || !std::isfinite(windScale)) return "gravityScale and windScale must be finite";
  return {};
}

void BulletProperties::Reflect(TypeBuilder<BulletProperties>& t) {
  t.Field("speed", &BulletProperties::speed)
      .Field("gravityScale", &BulletProperties::gravityScale)
      .Field("windScale", &BulletProperties::windScale)
      .Field("maxDistance", &BulletProperties::maxDistance)
      .Field("lifeTime", &BulletProperties::lifeTime)
      .Field("simulationStep", &BulletProperties::simulationStep)
      .Field("hitMask", &BulletProperties::hitMask)
      .Field("bulletLength", &BulletProperties::bulletLength)
      .Field("bulletRadius", &BulletProperties::bulletRadius)
      .Field("trail", &BulletProperties::trail);
}

SNIPER_COMPONENT(BulletProperties)

}  // namespace sniper
