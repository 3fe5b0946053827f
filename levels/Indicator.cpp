/*
 * Creates a marker in Start and passes Follow a removal flag on each update, taken from the
 * explosive in Parent rather than from this object's own hit points.
 */
#include "levels/Indicator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/ExplosiveObject.h"

namespace sniper {

void Indicator::Start() {
  if (!Parent) Log::Warning("Indicator on '" + gameObject()->Path() + "': no Parent explosive; the marker goes at once");
  CreateMarker();
}

void Indicator::Update() {
  if (!playerCube) return;
  // An explosive that is gone has blown up.
  ExplosiveObject* explosive = Parent;
  // The null test comes first, so hitPoints is read only from an explosive that still exists.
  const bool remove = !explosive || explosive->hitPoints <= kRemoveAt;
  if (remove) Log::Info("Indicator");
  Follow(remove, Hight);
}

void Indicator::Reflect(TypeBuilder<Indicator>& t) {
  ReflectMarker(t);
  SNIPER_FIELDS(t, Indicator, Parent, Hight);
}

SNIPER_COMPONENT(Indicator)

}  // namespace sniper
