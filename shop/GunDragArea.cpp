/*
 * Passes pointer drags on to the turntable of the gun on show, which is looked up anew at each
 * event.
 */
#include "shop/GunDragArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEventData.h"
#include "shop/GunRotate.h"
#include "shop/WeaponType.h"

namespace sniper {

namespace {
// Null when no gun is on show or it has no GunRotate; the drag then turns nothing.
GunRotate* Current() {
  WeaponType* gun = WeaponType::Instence;
  return gun ? gun->gameObject()->GetComponent<GunRotate>() : nullptr;
}
}  // namespace

void GunDragArea::OnBeginDrag(const PointerEventData& e) { e.used = true; }

void GunDragArea::OnDrag(const PointerEventData& e) {
  // A move of 50 pixels is 5 axis units, which Drag makes a turn of 10 degrees at the default
  // rotatespeed of 2.
  if (GunRotate* r = Current()) r->Drag(e.delta.x / GunRotate::kPixelsPerAxisUnit);
  e.used = true;
}

void GunDragArea::OnEndDrag(const PointerEventData& e) {
  if (GunRotate* r = Current()) r->EndDrag();
}

void GunDragArea::Reflect(TypeBuilder<GunDragArea>&) {}
SNIPER_COMPONENT(GunDragArea)

}  // namespace sniper
