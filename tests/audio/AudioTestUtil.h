#pragma once
// Small helpers shared by the audio tests: generated clips and searches over
// interleaved stereo buffers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sniper::test {

inline std::shared_ptr<AudioClip> ConstantClip(int frames, float value, int frequency = 48000, int channels = 1) {
  return AudioClip::Create("constant", frames, channels, frequency,
                           std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

// Frame i holds (i + 1) / frames * 0.5: every frame distinct and non-zero.
inline std::shared_ptr<AudioClip> RampClip(int frames, int frequency = 48000) {
  std::vector<float> d(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) d[i] = 0.5f * (i + 1) / frames;
  return AudioClip::Create("ramp", frames, 1, frequency, d);
}

// Index of the first stereo frame with a non-zero channel, -1 if none.
inline int64_t FirstSoundingFrame(const std::vector<float>& stereo, size_t fromFrame = 0) {
  for (size_t i = fromFrame; 2 * i + 1 < stereo.size(); ++i)
    if (stereo[2 * i] != 0.0f || stereo[2 * i + 1] != 0.0f) return static_cast<int64_t>(i);
  return -1;
}

inline int64_t SoundingFrames(const std::vector<float>& stereo) {
  int64_t n = 0;
  for (size_t i = 0; 2 * i + 1 < stereo.size(); ++i) n += (stereo[2 * i] != 0.0f || stereo[2 * i + 1] != 0.0f);
  return n;
}

}  // namespace sniper::test
