/*
 * Finds the ad gateway among the loaded objects and remembers it for later calls.
 */
#include "platform/services/AdService.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"

namespace sniper {

AdService* AdService::Instance() {
  if (AdService* cached = ComponentCast<AdService>(cached_.Get())) return cached;
  for (GameObject* go : GameObject::AllObjects()) {
    if (go->isPendingDestroy()) continue;
    for (Behaviour* c : go->GetComponents<Behaviour>()) {
      if (AdService* service = ComponentCast<AdService>(c)) {
        cached_ = c;
        return service;
      }
    }
  }
  cached_ = nullptr;
  return nullptr;
}

void AdService::Offer(Behaviour* gateway) {
  // The first gateway stays; a later one takes over only when the remembered one no longer
  // resolves.
  if (!ComponentCast<AdService>(cached_.Get())) cached_ = gateway;
}

}  // namespace sniper
