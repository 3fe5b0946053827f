#pragma once
// The ears of the scene: the most recently enabled active listener gives the
// position and orientation that 3D sources are panned and attenuated against.
// Its statics set the master volume and pause all audio.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioListener : public Behaviour {
 public:
  static float volume;  // master gain 0..1; back to 1 when the engine's audio system ends
  // Freezes the audio clock and every source without ignoreListenerPause.
  static bool pause;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioListener>& t);
};

}  // namespace sniper
