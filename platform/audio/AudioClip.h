#pragma once
// A sound held in memory as interleaved float samples (-1..1), one or two
// channels at the rate it was recorded at. The mixer resamples while it plays,
// so a clip keeps its own frequency. Loaded from 16-bit PCM WAV files or made
// in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"

namespace sniper {

class AudioClip : public Asset {
 public:
  std::string name;

  // A generated clip of `samples` frames. `data` is interleaved and holds
  // samples * channels values, or is empty for silence. channels is 1 or 2.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int samples, int channels, int frequency,
                                           const std::vector<float>& data = {});

  // 16-bit PCM WAV (mono or stereo, any rate). Null with a reason that names
  // `displayName` (the file when empty) and the byte offset of the fault.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& file, std::string& error,
                                            const std::string& displayName = "");
  static std::shared_ptr<AudioClip> LoadWavMemory(const uint8_t* bytes, size_t size, const std::string& displayName,
                                                  std::string& error);

  int samples() const { return samples_; }  // frames per channel
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }  // seconds

  const std::vector<float>& data() const { return data_; }
  // Fill `out` (sized by the caller, interleaved) from frame `offsetSamples`
  // on, or write `values` there; false when the range leaves the clip.
  bool GetData(std::vector<float>& out, int offsetSamples) const;
  bool SetData(const std::vector<float>& values, int offsetSamples);

 private:
  int samples_ = 0;
  int channels_ = 1;
  int frequency_ = 48000;
  std::vector<float> data_;
};

}  // namespace sniper
