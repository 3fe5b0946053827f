/*
 * Computes the event system's drag threshold from the screen density, on waking or on request, and
 * leaves the old threshold in place when an input cannot be used.
 */
#include "player/uiSCrollerAdjustment.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace sniper {

void uiSCrollerAdjustment::Awake() {
  if (runOnAwake) UpdatePixelDrag(Screen::dpi());
}

void uiSCrollerAdjustment::UpdatePixelDrag(float screenDpi) {
  EventSystem* es = eventSystem.Get();
  if (!es) {
    Log::Warning("Trying to set pixel drag for adapting to screen dpi, but there is no event system assigned to the script");
    return;
  }
  // The negated test also rejects a NaN density, which a plain "<= 0" would let through to the
  // conversion to int.
  if (referenceDPI <= 0 || !(screenDpi > 0)) {
    Log::Warning(Str("uiSCrollerAdjustment: cannot scale the drag threshold (reference ", referenceDPI,
                     " dpi, screen ", screenDpi, " dpi); it stays at ", es->pixelDragThreshold, " px"));
    return;
  }
  // Halves go to the even integer.
  const float pixels = referencePixelDrag * screenDpi / static_cast<float>(referenceDPI);
  // 8 px at a reference of 100 dpi becomes 12.8 on a 160 dpi screen and is stored as 13; an exact
  // 12.5 would become 12.
  es->pixelDragThreshold = static_cast<int>(std::nearbyint(pixels));
}

void uiSCrollerAdjustment::Reset() { eventSystem = gameObject()->GetComponent<EventSystem>(); }

void uiSCrollerAdjustment::Reflect(TypeBuilder<uiSCrollerAdjustment>& t) {
  SNIPER_FIELDS(t, uiSCrollerAdjustment, eventSystem, referenceDPI, referencePixelDrag, runOnAwake)
      .Method("UpdatePixelDrag", &uiSCrollerAdjustment::UpdatePixelDrag)
      .Method("Reset", &uiSCrollerAdjustment::Reset);
}
SNIPER_COMPONENT(uiSCrollerAdjustment)

}  // namespace sniper
