#pragma once
// A sound emitter on a game object. Its fields are read by the audio system
// before every mixed block, so changes take effect on the next block; Play,
// PlayOneShot and PlayScheduled start voices in the mixer at once.
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AudioClip;

// Kept for scene data; there is no Doppler effect, so it changes nothing audible.
enum class AudioVelocityUpdateMode { Auto = 0, Fixed = 1, Dynamic = 2 };

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;         // 0..1
  float pitch = 1.0f;          // playback speed factor: 2 plays twice as fast, an octave up
  bool loop = false;
  bool playOnAwake = true;     // plays `clip` when the component becomes enabled
  float spatialBlend = 0.0f;   // 0 = 2D (pan only) .. 1 = fully 3D (listener position)
  float panStereo = 0.0f;      // -1 left .. 1 right, for the 2D part
  bool mute = false;           // silent but still advancing
  AudioVelocityUpdateMode velocityUpdateMode = AudioVelocityUpdateMode::Auto;
  int priority = 128;          // 0 most important .. 256 least; decides who is dropped when voices run out
  float minDistance = 1.0f;    // metres: full volume within this distance
  float maxDistance = 500.0f;  // metres: attenuation stops here
  bool ignoreListenerPause = false;  // keeps playing while AudioListener::pause is set

  void Play();
  // Plays `oneShot` over whatever else this source plays, with the source's
  // volume, pitch, pan and position, scaled by volumeScale. Never loops.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Starts `clip` on exactly the audio-clock sample of `dspTime`; a time already
  // past starts on the next sample mixed.
  void PlayScheduled(double dspTime);
  void SetScheduledStartTime(double dspTime);  // moves a scheduled start that has not happened yet
  void SetScheduledEndTime(double dspTime);    // stops the clip on that sample
  void Pause();
  void UnPause();
  void Stop();  // the clip and every one-shot

  // Scheduled, sounding, or a one-shot sounding; false while paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Playback position of the clip in seconds; set before Play to start there.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);

  // Plays a clip at a world position from a temporary object that destroys
  // itself when the clip ends. The source is returned, already playing, so a
  // caller may still set its blend, pitch and distances this frame.
  static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                      float volume = 1.0f);
  // Destroys this object once nothing plays on it.
  void DestroyWhenFinished() { destroyWhenDone_ = true; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

  // Audio system side.
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  VoiceId voice() const { return voice_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  void ForgetEndedVoices(const AudioMixer& mixer);
  bool destroyWhenDone() const { return destroyWhenDone_; }

 private:
  void StartClip(int64_t startSample);
  VoiceStart MakeStart(const std::shared_ptr<AudioClip>& c, float volumeScale) const;

  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
  double startOffset_ = 0;  // clip frames to start the next Play at
  int voiceFrequency_ = 0;  // rate of the clip the voice plays
  bool paused_ = false;
  bool destroyWhenDone_ = false;
};

}  // namespace sniper
