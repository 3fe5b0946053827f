/*
 * Registers the component with an empty reflection, so it exposes no fields.
 */
#include "menus/BackClick.h"

namespace sniper {

void BackClick::Reflect(TypeBuilder<BackClick>& t) {}
SNIPER_COMPONENT(BackClick)

}  // namespace sniper
