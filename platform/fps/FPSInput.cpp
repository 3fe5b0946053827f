#include "platform/fps/FPSInput.h"

#include "platform/core/GameObject.h"

namespace sniper {

Behaviour* FPSInput::ComponentOn(const GameObject* go) {
  if (!go) return nullptr;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c))
    if (dynamic_cast<FPSInput*>(c)) return c;
  return nullptr;
}

FPSInput* FPSInput::On(const GameObject* go) { return dynamic_cast<FPSInput*>(ComponentOn(go)); }

}  // namespace sniper
