/*
 * Passes calls on to UISystem, which picks the current event system and answers pointer queries;
 * enabling a component adds it there.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Reflection.h"
#include "platform/ui/UISystem.h"

namespace sniper {

EventSystem* EventSystem::current() {
  // Null when there is no UISystem, so callers must check.
  UISystem* ui = UISystem::Find();
  return ui ? ui->currentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return UISystem::Get().IsPointerOverUI(pointerId);
}

void EventSystem::OnEnable() { UISystem::Get().AddEventSystem(this); }

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
  t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}
SNIPER_COMPONENT(EventSystem)

}  // namespace sniper
