/*
 * Folds the groups on an object and its ancestors into one GroupState. At recurses to the topmost
 * object first and applies groups on the way back down, so the nearest group acts last and can
 * override those above.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace sniper {

void GroupState::Apply(const GameObject* go) {
  if (CanvasGroup::liveCount() == 0) return;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c)) {
    auto* g = ComponentCast<CanvasGroup>(c);
    if (!g || !g->isActiveAndEnabled()) continue;
    float a = Mathf::Clamp01(g->alpha);
    // Replaces the inherited state instead of combining with it: under a parent alpha of 0.5, a
    // group at 0.8 gives 0.8 here, but 0.4 in the other branch.
    if (g->ignoreParentGroups) {
      alpha = a;
      interactable = g->interactable;
      blocksRaycasts = g->blocksRaycasts;
    } else {
      alpha *= a;
      interactable = interactable && g->interactable;
      blocksRaycasts = blocksRaycasts && g->blocksRaycasts;
    }
  }
}

GroupState GroupState::At(const GameObject* go) {
  const Transform* parent = go->transform()->parent();
  GroupState s = parent ? At(parent->gameObject()) : GroupState{};
  s.Apply(go);
  return s;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
SNIPER_COMPONENT(CanvasGroup)

}  // namespace sniper
