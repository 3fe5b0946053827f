#pragma once
// The screen area over the gun model of the weapon view: dragging across it
// turns the gun on show on its turntable (GunRotate), as dragging the model
// itself would.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class GunDragArea : public Behaviour {
 public:
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  static void Reflect(TypeBuilder<GunDragArea>& t);
};

}  // namespace sniper
