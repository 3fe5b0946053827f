#pragma once
// One-shot sounds at a world position, from a temporary source that removes
// itself when the clip ends.
#include <memory>

#include "platform/core/Math.h"

namespace sniper {

class AudioClip;
class AudioSource;

class PlayAudioAtPos {
 public:
  PlayAudioAtPos() = delete;
  // The playing source, or null (and nothing plays) without a clip.
  static AudioSource* PlayClipAt(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float vol,
                                 float blend = 1.0f, float pitch = 1.0f, float minDist = 1.0f,
                                 float maxDist = 500.0f);
};

}  // namespace sniper
