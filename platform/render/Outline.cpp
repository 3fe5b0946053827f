/*
 * Finds the outline that governs an object by walking up its parents.
 */
#include "platform/render/Outline.h"

#include "platform/core/Reflection.h"

namespace sniper {

void Outline::Reflect(TypeBuilder<Outline>& t) { SNIPER_FIELDS(t, Outline, color); }
SNIPER_COMPONENT(Outline)

const Outline* Outline::Covering(const GameObject* go) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    // The nearest Outline decides: a disabled one hides those further up.
    if (const Outline* o = t->gameObject()->GetComponent<Outline>()) return o->isActiveAndEnabled() ? o : nullptr;
  }
  return nullptr;
}

}  // namespace sniper
