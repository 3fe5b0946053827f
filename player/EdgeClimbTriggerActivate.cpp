/*
 * Enables the referenced box collider when any collider enters this object's trigger, without
 * checking what entered; nothing here disables it again, and an unset reference only logs a
 * warning at each entry.
 */
#include "player/EdgeClimbTriggerActivate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"

namespace sniper {

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider* other) {
  if (BoxCollider* box = triggerToActivate) box->SetEnabled(true);
  else Log::Warning("EdgeClimbTriggerActivate on '" + gameObject()->Path() + "': no triggerToActivate set");
}

void EdgeClimbTriggerActivate::Reflect(TypeBuilder<EdgeClimbTriggerActivate>& t) {
  SNIPER_FIELDS(t, EdgeClimbTriggerActivate, triggerToActivate);
}

SNIPER_COMPONENT(EdgeClimbTriggerActivate)

}  // namespace sniper
