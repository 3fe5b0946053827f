/*
 * Attaches the player and the player's camera to this object once at start, then switches the
 * player back on in any frame that finds it inactive. Either reference may be unset: that one is
 * warned about and the other is still attached.
 */
#include "player/ChangePlayerPositin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

void ChangePlayerPositin::Start() {
  if (Transform* p = Player) p->SetParent(transform(), true);
  else Log::Warning("ChangePlayerPositin on '" + gameObject()->Path() + "': no Player set");
  if (Transform* c = PlayerCamera) c->SetParent(transform(), true);
  else Log::Warning("ChangePlayerPositin on '" + gameObject()->Path() + "': no PlayerCamera set");
}

void ChangePlayerPositin::Update() {
  Transform* p = Player;
  if (p && !p->gameObject()->activeInHierarchy()) p->gameObject()->SetActive(true);
}

void ChangePlayerPositin::Reflect(TypeBuilder<ChangePlayerPositin>& t) {
  SNIPER_FIELDS(t, ChangePlayerPositin, Player, PlayerCamera);
}

SNIPER_COMPONENT(ChangePlayerPositin)

}  // namespace sniper
