/*
 * Turns a trigger exit into one log line with the tag of the leaving collider's topmost ancestor,
 * so a collider on a child limb is reported under the whole character's tag.
 */
#include "player/InvisiblePlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/physics/Collider.h"

namespace sniper {

void InvisiblePlayer::Awake() { player = GameObject::FindObjectOfType<FPSPlayer>(); }

void InvisiblePlayer::OnTriggerExit(Collider* other) {
  if (!other) return;
  Log::Info("other.transform.root.tag " + other->transform()->root()->gameObject()->tag());
}

void InvisiblePlayer::Reflect(TypeBuilder<InvisiblePlayer>& t) { SNIPER_FIELDS(t, InvisiblePlayer, player); }

SNIPER_COMPONENT(InvisiblePlayer)

}  // namespace sniper
