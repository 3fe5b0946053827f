/*
 * Keeps a listener registered with the audio system while it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Reflection.h"

namespace sniper {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

void AudioListener::OnEnable() { AudioSystem::Get().AddListener(this); }

void AudioListener::OnDisable() {
  // With no system left there is no list to leave.
  if (AudioSystem* sys = AudioSystem::Find()) sys->RemoveListener(this);
}

// Only volume is reflected; pause is not.
void AudioListener::Reflect(TypeBuilder<AudioListener>& t) { t.StaticField("volume", &AudioListener::volume); }

SNIPER_COMPONENT(AudioListener)

}  // namespace sniper
