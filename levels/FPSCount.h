#pragma once
// The frame-rate counter: every `frequency` seconds it measures the frames
// drawn per real second, shows them on a label and in the overlay pass.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/services/GuiOverlay.h"

namespace sniper {

class Text;

class FPSCount : public Behaviour, public GuiDrawer {
 public:
  float frequency = 1.0f;  // seconds of game time between measurements
  std::string fps;         // "FPS: 60"
  Ref<Text> FPSText;
  int FramesPerSec = 0;    // kept for scene data

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  Routine FPS();
  void OnGUI() override;

  static void Reflect(TypeBuilder<FPSCount>& t);
};

}  // namespace sniper
