#pragma once
// Scales the UI's drag threshold with the screen density, so that a scroll
// view starts scrolling after the same finger travel on every phone:
// referencePixelDrag pixels at referenceDPI, proportionally more on denser
// screens (8 px at 100 dpi is 26 px at 320 dpi).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class EventSystem;

class uiSCrollerAdjustment : public Behaviour {
 public:
  int referenceDPI = 100;
  float referencePixelDrag = 8.0f;  // pixels at referenceDPI
  bool runOnAwake = true;

  void Awake() override;
  void UpdatePixelDrag(float screenDpi);
  // Takes the event system of its own object (what the scene tools do when
  // they place the component).
  void Reset();

  static void Reflect(TypeBuilder<uiSCrollerAdjustment>& t);

 private:
  Ref<EventSystem> eventSystem;
};

}  // namespace sniper
