/*
 * Registers a component with no fields, usable only as a marker.
 */
#include "platform/core/Reflection.h"
#include "player/levelFail.h"

namespace sniper {

void levelFail::Reflect(TypeBuilder<levelFail>&) {}

SNIPER_COMPONENT(levelFail)

}  // namespace sniper
