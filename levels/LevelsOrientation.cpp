/*
 * Exposes the per-level scene names to the reflection system and registers the component.
 */
#include "levels/LevelsOrientation.h"
#include "platform/core/Reflection.h"

namespace sniper {

void LevelsOrientation::Reflect(TypeBuilder<LevelsOrientation>& t) {
  SNIPER_FIELDS(t, LevelsOrientation, SceneName);
}
SNIPER_COMPONENT(LevelsOrientation)

}  // namespace sniper
