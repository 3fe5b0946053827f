#pragma once
// The software mixer: voices (a clip playing from a position at a rate, with
// volume and pan) summed into interleaved stereo at one output rate. Plain
// class with no engine dependency: the headless system drives it from the
// frame clock, a sound back-end pulls from it on the main thread.
//
// The audio clock counts samples mixed; dspTime() is that count over the rate.
// It moves only by mixing and stands still while the mixer is paused, so a
// voice scheduled on it starts on exactly the sample of that time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sniper {

class AudioClip;

using VoiceId = uint64_t;  // 0 is never a voice

struct VoiceStart {
  std::shared_ptr<const AudioClip> clip;
  int64_t startSample = -1;  // audio-clock sample to start on; < 0: the next sample mixed
  int64_t endSample = -1;    // audio-clock sample to stop on; < 0: none
  double offset = 0;         // clip frames to skip at the start
  float volume = 1.0f;       // linear gain, >= 0
  float pan = 0.0f;          // -1 left .. 1 right (balance)
  float pitch = 1.0f;        // playback rate factor; <= 0 holds the voice silent
  bool loop = false;
  bool ignorePause = false;  // keeps playing while the mixer is paused
  int priority = 128;        // 0 most important .. 256 least, for voice stealing
  uint64_t owner = 0;        // opaque tag for the caller
};

class AudioMixer {
 public:
  static constexpr int kChannels = 2;

  explicit AudioMixer(int sampleRate = 48000, int maxVoices = 64);

  int sampleRate() const { return rate_; }
  int maxVoices() const { return maxVoices_; }
  int64_t samplePosition() const { return clock_; }
  double dspTime() const { return static_cast<double>(clock_) / rate_; }
  // The audio-clock sample nearest to a dspTime.
  int64_t SampleAt(double dspTime) const;

  // Paused: the clock stands still, only ignorePause voices sound and advance.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  float masterVolume = 1.0f;  // linear gain applied to the sum, before clipping

  // Starts a voice; 0 when the clip is empty or every slot holds a voice of
  // higher priority (a lower number) than this one.
  VoiceId Play(const VoiceStart& start);
  bool IsActive(VoiceId id) const;   // scheduled, sounding or paused; false once it ended
  bool HasStarted(VoiceId id) const;  // its start sample has been mixed
  void Stop(VoiceId id);
  void StopAll();
  void SetVoicePaused(VoiceId id, bool paused);
  void SetParams(VoiceId id, float volume, float pan, float pitch, bool loop);
  void SetStartSample(VoiceId id, int64_t sample);
  void SetEndSample(VoiceId id, int64_t sample);
  double Position(VoiceId id) const;  // clip frames played, 0 for no voice
  void Seek(VoiceId id, double frames);
  int activeVoices() const;
  void ForEachVoice(const std::function<void(VoiceId, uint64_t owner)>& fn) const;

  // Writes `frames` stereo frames (2 * frames values) and advances the clock
  // by `frames` unless paused. The sum is clamped to -1..1. With a null `out`
  // nothing is written, and voices and clock advance exactly as in a mix.
  void Mix(float* out, int frames);
  void MixUnheard(int frames) { Mix(static_cast<float*>(nullptr), frames); }
  void Mix(int16_t* out, int frames);
  static void ToInt16(const float* in, int16_t* out, size_t count);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double pos = 0;
    double rateRatio = 1;  // clip frames per output frame at pitch 1
    int64_t start = 0;
    int64_t end = -1;
    float volume = 1, pan = 0, pitch = 1;
    int priority = 128;
    uint64_t owner = 0;
    uint32_t generation = 1;
    bool live = false, loop = false, paused = false, ignorePause = false, started = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  // Adds frames [first, last) of the block to out; false when the voice ended.
  // kWrite false: only the position moves (for a mix nobody hears).
  template <bool kWrite>
  bool MixVoice(Voice& v, float* out, int first, int last);

  int rate_;
  int maxVoices_;
  int64_t clock_ = 0;
  bool paused_ = false;
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
};

}  // namespace sniper
