#include "platform/fps/FPSInput.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"

namespace sniper {

// Asked every frame by the walker, the look and the sights: the remembered
// cast keeps the cross-cast out of the frame.
Behaviour* FPSInput::ComponentOn(const GameObject* go) {
  if (!go) return nullptr;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c))
    if (ComponentCast<FPSInput>(c)) return c;
  return nullptr;
}

FPSInput* FPSInput::On(const GameObject* go) {
  if (!go) return nullptr;
  for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c))
    if (FPSInput* input = ComponentCast<FPSInput>(c)) return input;
  return nullptr;
}

}  // namespace sniper
