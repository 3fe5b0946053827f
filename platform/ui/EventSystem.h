#pragma once
// Scene settings of UI input. Taps work without one (UISystem then uses the
// defaults); with several, the first enabled one is current.
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class EventSystem : public UIBehaviour {
 public:
  static constexpr int kDefaultDragThreshold = 10;
  int pixelDragThreshold = kDefaultDragThreshold;  // pixels a press moves before it becomes a drag

  static EventSystem* current();
  // Whether that pointer is over a UI graphic that takes taps.
  bool IsPointerOverGameObject(int pointerId = PointerInput::kMousePointerId) const;

  void OnEnable() override;
  static void Reflect(TypeBuilder<EventSystem>& t);
};

}  // namespace sniper
