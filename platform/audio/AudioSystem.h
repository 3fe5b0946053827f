#pragma once
// Audio as an engine service: owns the mixer, tracks sources and listeners,
// and before every mixed block copies each source's settings (volume, mute,
// pitch, loop, pan, 3D position against the listener) into its voices.
//
// Headless (the default), Draw mixes exactly the real time of the frame, to
// the sample, into a scratch buffer (or the capture buffer), so the audio
// clock follows real time and ignores the time scale. A sound back-end calls
// SetExternalDrive(true) and pulls blocks with Mix() on the main thread.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace sniper {

class AudioListener;
class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(int sampleRate = 48000, int maxVoices = 64);
  ~AudioSystem() override;

  // The current engine's audio system, added when absent.
  static AudioSystem& Get();
  // Null when the current engine has none (or is being torn down).
  static AudioSystem* Find();

  const char* SystemName() const override { return "Audio"; }
  static constexpr SystemSlot kSlot = SystemSlot::Audio;
  SystemSlot Slot() const override { return kSlot; }
  void Draw() override;

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }
  int sampleRate() const { return mixer_.sampleRate(); }

  void SetExternalDrive(bool external);
  bool externalDrive() const { return external_; }
  // Brings every voice up to date, then mixes `frames` stereo frames.
  void Mix(float* out, int frames);
  void Mix(int16_t* out, int frames);

  // While on, every mixed block is appended here (interleaved stereo).
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<float>& captured() const { return captured_; }
  void ClearCapture() { captured_.clear(); }

  AudioListener* activeListener() const;

  // Copies settings of sources and listener into the mixer; stops voices whose
  // source is gone. Mix and Draw call it; exposed for back-ends and tools.
  void Sync();

  // Components register themselves while enabled.
  void AddSource(AudioSource* s);
  void RemoveSource(AudioSource* s);
  void AddListener(AudioListener* l);
  void RemoveListener(AudioListener* l);
  // Volume and pan a source's voices get now.
  void VoiceParams(const AudioSource& s, float& volume, float& pan) const;
  static uint64_t OwnerTag(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

 private:
  void AfterMix();
  void Capture(const float* block, int frames);

  AudioMixer mixer_;
  Engine* engine_ = nullptr;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  std::vector<float> scratch_;
  std::vector<float> captured_;
  double driveStart_ = 0;      // real time when headless driving began
  int64_t drivenFrames_ = 0;   // frames mixed by the headless drive
  bool external_ = false;
  bool capture_ = false;
};

class AudioSettings {
 public:
  // The audio clock in seconds: samples mixed / output rate.
  static double dspTime();
  static int outputSampleRate();
};

}  // namespace sniper
