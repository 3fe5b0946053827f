/*
 * Registers the component for reflection; its fields come from the base.
 */
#include "platform/core/Reflection.h"
#include "player/ActionCameraHit.h"

namespace sniper {

void ActionCameraHit::Reflect(TypeBuilder<ActionCameraHit>& t) { t.Base<AS_BulletHiter>(); }

SNIPER_COMPONENT(ActionCameraHit)

}  // namespace sniper
