/*
 * Turns a source's settings into mixer voices and steers them by id afterwards. The clip plays on
 * one main voice, voice_, while one-shots run beside it, each with its own volume scale. Play and
 * PlayScheduled meet in StartClip, and both it and PlayOneShot describe their voice through
 * MakeStart. A position set while no main voice is active waits in startOffset_ for the next
 * start. The source registers with the audio system when enabled, and stops its voices before it
 * leaves.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

// Leaves start sample, offset and loop at their defaults, so a one-shot begins with the next
// sample mixed, at frame 0, and plays once. StartClip fills them in for the main voice.
VoiceStart AudioSource::MakeStart(const std::shared_ptr<AudioClip>& c, float volumeScale) const {
  const AudioSystem& sys = AudioSystem::Get();
  VoiceStart v;
  v.clip = c;
  sys.VoiceParams(*this, v.volume, v.pan);
  v.volume *= volumeScale;
  v.pitch = pitch;
  v.ignorePause = ignoreListenerPause;
  v.priority = priority;
  v.owner = AudioSystem::OwnerTag(id());
  return v;
}

// A negative startSample means the next sample mixed. A refused start leaves the current voice
// running, because the checks come before the Stop.
void AudioSource::StartClip(int64_t startSample) {
  if (!isActiveAndEnabled()) {
    // Its settings would never reach the voice: the system only follows enabled sources.
    Log::Warning(Str("AudioSource on '", name(), "': cannot play while disabled or inactive"));
    return;
  }
  if (!clip) {
    Log::Warning(Str("AudioSource on '", name(), "': nothing to play, no clip is set"));
    return;
  }
  AudioMixer& mixer = AudioSystem::Get().mixer();
  // Stopped first, so a restart replaces the main voice instead of layering a second one.
  // One-shots play on.
  mixer.Stop(voice_);
  VoiceStart v = MakeStart(clip, 1.0f);
  v.startSample = startSample;
  v.offset = startOffset_;
  v.loop = loop;
  // The offset serves one start; the next Play begins at frame 0 unless a position is set again.
  startOffset_ = 0;
  voice_ = mixer.Play(v);
  // Kept apart from the clip, because `clip` may be exchanged while the voice still plays the old
  // one, and time() needs the rate of what is sounding.
  voiceFrequency_ = clip->frequency();
  // A new start lifts the pause of the whole source, so one-shots held by it resume too.
  if (paused_) {
    paused_ = false;
    for (const OneShot& o : oneShots_) mixer.SetVoicePaused(o.voice, false);
  }
}

void AudioSource::Play() { StartClip(-1); }

// At a mixer rate of 48000 Hz, a time of 1.5 becomes sample 72000.
void AudioSource::PlayScheduled(double dspTime) { StartClip(AudioSystem::Get().mixer().SampleAt(dspTime)); }

void AudioSource::SetScheduledStartTime(double dspTime) {
  AudioMixer& mixer = AudioSystem::Get().mixer();
  mixer.SetStartSample(voice_, mixer.SampleAt(dspTime));
}

void AudioSource::SetScheduledEndTime(double dspTime) {
  AudioMixer& mixer = AudioSystem::Get().mixer();
  mixer.SetEndSample(voice_, mixer.SampleAt(dspTime));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning(Str("AudioSource on '", name(), "': PlayOneShot with no clip"));
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning(Str("AudioSource on '", name(), "': cannot play while disabled or inactive"));
    return;
  }
  AudioMixer& mixer = AudioSystem::Get().mixer();
  // A negative scale becomes 0: the voice is silent but still asks for a slot.
  const float scale = std::max(0.0f, volumeScale);
  VoiceId v = mixer.Play(MakeStart(oneShot, scale));
  if (v == 0) return;  // no voice free for its priority
  // A one-shot begun on a paused source is held until UnPause or a new start of the clip.
  if (paused_) mixer.SetVoicePaused(v, true);
  oneShots_.push_back({v, scale});
}

void AudioSource::Pause() {
  paused_ = true;
  if (AudioSystem* sys = AudioSystem::Find()) {
    sys->mixer().SetVoicePaused(voice_, true);
    for (const OneShot& o : oneShots_) sys->mixer().SetVoicePaused(o.voice, true);
  }
}

void AudioSource::UnPause() {
  paused_ = false;
  if (AudioSystem* sys = AudioSystem::Find()) {
    sys->mixer().SetVoicePaused(voice_, false);
    for (const OneShot& o : oneShots_) sys->mixer().SetVoicePaused(o.voice, false);
  }
}

// Also drops a pending start position, so a SetTime made before Stop has no effect on the next
// Play.
void AudioSource::Stop() {
  if (AudioSystem* sys = AudioSystem::Find()) {
    sys->mixer().Stop(voice_);
    for (const OneShot& o : oneShots_) sys->mixer().Stop(o.voice);
  }
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
  startOffset_ = 0;
}

bool AudioSource::isPlaying() const {
  // The mixer counts a paused voice as active, so the pause has to be tested first.
  if (paused_) return false;
  const AudioSystem* sys = AudioSystem::Find();
  if (!sys) return false;
  if (sys->mixer().IsActive(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& o) { return sys->mixer().IsActive(o.voice); });
}

int AudioSource::timeSamples() const {
  const AudioSystem* sys = AudioSystem::Find();
  if (sys && sys->mixer().IsActive(voice_)) return static_cast<int>(sys->mixer().Position(voice_));
  // With no active main voice this is where the next start would begin: 0 unless a position was
  // set.
  return static_cast<int>(startOffset_);
}

float AudioSource::time() const {
  const AudioSystem* sys = AudioSystem::Find();
  if (sys && sys->mixer().IsActive(voice_))
    return voiceFrequency_ > 0 ? static_cast<float>(sys->mixer().Position(voice_) / voiceFrequency_) : 0.0f;
  return clip ? static_cast<float>(startOffset_ / clip->frequency()) : 0.0f;
}

void AudioSource::SetTimeSamples(int samples) {
  AudioSystem* sys = AudioSystem::Find();
  if (sys && sys->mixer().IsActive(voice_))
    sys->mixer().Seek(voice_, std::max(0, samples));
  else
    startOffset_ = std::max(0, samples);
}

// Negative times clamp to the start. With neither an active voice nor a clip there is no rate to
// turn seconds into frames, so the request is dropped.
void AudioSource::SetTime(float seconds) {
  AudioSystem* sys = AudioSystem::Find();
  if (sys && sys->mixer().IsActive(voice_))
    sys->mixer().Seek(voice_, std::max(0.0, static_cast<double>(seconds) * voiceFrequency_));
  else if (clip)
    startOffset_ = std::max(0.0, static_cast<double>(seconds) * clip->frequency());
}

// Keeps oneShots_ from growing with each finished sound; paused voices are still active and stay.
void AudioSource::ForgetEndedVoices(const AudioMixer& mixer) {
  if (!mixer.IsActive(voice_)) voice_ = 0;
  std::erase_if(oneShots_, [&](const OneShot& o) { return !mixer.IsActive(o.voice); });
}

AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                          float volume) {
  if (!clip) {
    Log::Warning("AudioSource.PlayClipAtPoint: no clip");
    return nullptr;
  }
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->SetPosition(position);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = clip;
  s->volume = volume;
  // Fully spatial, so the position given above matters to what is heard.
  s->spatialBlend = 1.0f;
  s->DestroyWhenFinished();
  s->Play();
  return s;
}

void AudioSource::OnEnable() {
  AudioSystem::Get().AddSource(this);
  // Runs on each enable, not just the first. Testing the clip here avoids StartClip's warning for
  // a source that has none.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Voices end before the source is removed, since the system follows only enabled sources and
  // could no longer update them.
  Stop();
  if (AudioSystem* sys = AudioSystem::Find()) sys->RemoveSource(this);
}

// After OnDisable this finds voice_ at 0 and no one-shots, so a second Stop changes nothing.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  // PlayScheduled and PlayOneShot, which take arguments, are not exposed here.
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("panStereo", &AudioSource::panStereo)
      .Field("mute", &AudioSource::mute)
      .Field("velocityUpdateMode", &AudioSource::velocityUpdateMode)
      .Field("priority", &AudioSource::priority)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

SNIPER_ENUM(AudioVelocityUpdateMode, "AudioVelocityUpdateMode", {{"Auto", 0}, {"Fixed", 1}, {"Dynamic", 2}})
SNIPER_COMPONENT(AudioSource)

}  // namespace sniper
