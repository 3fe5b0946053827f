/*
 * Starts the clip with position and volume alone, then writes blend, pitch and the distance range
 * onto the source it gets back, so these settings follow the start call.
 */
#include "platform/fps/PlayAudioAtPos.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace sniper {

AudioSource* PlayAudioAtPos::PlayClipAt(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float vol,
                                        float blend, float pitch, float minDist, float maxDist) {
  if (!clip) return nullptr;
  AudioSource* s = AudioSource::PlayClipAtPoint(clip, position, vol);
  if (!s) return nullptr;
  s->spatialBlend = blend;
  s->pitch = pitch;
  s->minDistance = minDist;
  s->maxDistance = maxDist;
  return s;
}

}  // namespace sniper
