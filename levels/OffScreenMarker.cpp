/*
 * Makes, moves and removes a copied marker object, and looks up the hit points for its subclasses.
 * CreateMarker keeps the copy in playerCube, which Follow and RemoveMarker then work on. OnDestroy
 * goes through RemoveMarker as well, so both ways out also unregister the marker.
 */
#include "levels/OffScreenMarker.h"

#include "levels/CharacterHealth.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/OffScreenIndicator.h"

namespace sniper {

void OffScreenMarker::CreateMarker() {
  GameObject* templ = cube;
  if (!templ) {
    Log::Warning(TypeName() + " on '" + gameObject()->Path() + "': no cube to copy as the marker");
    return;
  }
  GameObject* marker = Instantiate(templ);
  marker->SetName("Player" + std::to_string(playerId));
  playerCube = marker;
  if (OffScreenIndicator* arrows = offScreenArrow) arrows->AddIndicator(marker->transform(), indicatorId);
  else Log::Warning(TypeName() + " on '" + gameObject()->Path() + "': no offScreenArrow to track the marker");
}

void OffScreenMarker::RemoveMarker() {
  GameObject* marker = playerCube;
  if (!marker) return;
  if (OffScreenIndicator* arrows = offScreenArrow) arrows->RemoveIndicator(marker->transform());
  Object::Destroy(marker);
}

void OffScreenMarker::Follow(bool remove, float height) {
  GameObject* marker = playerCube;
  // A marker already queued for destruction is skipped, so a second call in the same tick does not
  // unregister it twice.
  if (!marker || marker->isPendingDestroy()) return;
  if (remove) RemoveMarker();
  // Still valid after RemoveMarker, because the destruction is only queued.
  marker->transform()->SetPosition(transform()->position() + Vec3(0, height, 0));
}

const float* OffScreenMarker::CharacterHitPoints() const {
  // hitPoints_ points into the component, so it is used only while damage_ still resolves.
  if (looked_ && damage_.Get()) return hitPoints_;
  // Not found yet, or gone since: look again (a damage model added later is seen).
  Behaviour* damage = nullptr;
  hitPoints_ = nullptr;
  for (Behaviour* c = gameObject()->firstComponent(); c && !damage; c = GameObject::NextComponent(c)) {
    if (const CharacterHealth* health = ComponentCast<CharacterHealth>(c)) {
      damage = c;
      hitPoints_ = &health->HitPoints();
    }
  }
  damage_ = damage;
  looked_ = damage != nullptr;
  return hitPoints_;
}

void OffScreenMarker::OnDestroy() { RemoveMarker(); }

}  // namespace sniper
