#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace sniper {

namespace {
// The live system; cleared by its destructor so components torn down after it
// find none instead of a dangling one.
AudioSystem* g_live = nullptr;
constexpr int kDriveBlockFrames = 4096;  // bounds the scratch buffer on long frames
}  // namespace

AudioSystem::AudioSystem(int sampleRate, int maxVoices) : mixer_(sampleRate, maxVoices) {
  engine_ = Engine::Current();
  driveStart_ = engine_ ? engine_->time().realTime : 0.0;
  g_live = this;
}

AudioSystem::~AudioSystem() {
  if (g_live == this) g_live = nullptr;
  // Reset here, not on creation: the system starts lazily, often after game
  // code has already set the listener volume for this run.
  AudioListener::volume = 1.0f;
  AudioListener::pause = false;
}

AudioSystem* AudioSystem::Find() {
  Engine* e = Engine::Current();
  return g_live && e && g_live->engine_ == e ? g_live : nullptr;
}

AudioSystem& AudioSystem::Get() {
  if (AudioSystem* s = Find()) return *s;
  return *Engine::Get().AddSystem<AudioSystem>();
}

void AudioSystem::SetExternalDrive(bool external) {
  if (external_ && !external && engine_) {
    // Headless driving resumes from now, not from when it last ran.
    driveStart_ = engine_->time().realTime;
    drivenFrames_ = 0;
  }
  external_ = external;
}

void AudioSystem::AddSource(AudioSource* s) {
  for (auto& r : sources_)
    if (r.Get() == s) return;
  sources_.push_back(s);
}

void AudioSystem::RemoveSource(AudioSource* s) {
  std::erase_if(sources_, [s](const Ref<AudioSource>& r) { return r.Get() == s || !r.Get(); });
}

void AudioSystem::AddListener(AudioListener* l) {
  RemoveListener(l);
  listeners_.push_back(l);
}

void AudioSystem::RemoveListener(AudioListener* l) {
  std::erase_if(listeners_, [l](const Ref<AudioListener>& r) { return r.Get() == l || !r.Get(); });
}

AudioListener* AudioSystem::activeListener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (AudioListener* l = it->Get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::VoiceParams(const AudioSource& s, float& volume, float& pan) const {
  const float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  float attenuation = 1.0f, pan3d = 0.0f;
  // Without a listener the 3D part is heard as if the listener stood on the source.
  if (blend > 0.0f && s.gameObject()) {
    if (AudioListener* l = activeListener()) {
      const Vec3 offset = s.transform()->position() - l->transform()->position();
      const float distance = glm::length(offset);
      const float minD = std::max(s.minDistance, 1e-4f);
      const float maxD = std::max(s.maxDistance, minD);
      // Logarithmic rolloff: -6 dB per doubling of distance past minDistance.
      attenuation = minD / std::clamp(distance, minD, maxD);
      if (distance > 1e-6f) pan3d = glm::dot(offset / distance, l->transform()->right());
    }
  }
  volume = gain * ((1.0f - blend) + blend * attenuation);
  pan = std::clamp(s.panStereo, -1.0f, 1.0f) * (1.0f - blend) + pan3d * blend;
}

void AudioSystem::Sync() {
  mixer_.SetPaused(AudioListener::pause);
  mixer_.masterVolume = std::clamp(AudioListener::volume, 0.0f, 1.0f);

  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r.Get(); });
  for (const Ref<AudioSource>& r : sources_) {
    AudioSource* s = r.Get();
    float volume, pan;
    VoiceParams(*s, volume, pan);
    mixer_.SetParams(s->voice(), volume, pan, s->pitch, s->loop);
    for (const AudioSource::OneShot& o : s->oneShots())
      mixer_.SetParams(o.voice, volume * o.volumeScale, pan, s->pitch, false);
  }

  // A source destroyed without being disabled first still must fall silent.
  std::vector<VoiceId> orphans;
  mixer_.ForEachVoice([&](VoiceId v, uint64_t owner) {
    if (owner == 0) return;
    ObjectId id{static_cast<uint32_t>(owner & 0xffffffffu), static_cast<uint32_t>(owner >> 32)};
    if (!ObjectTable::Lookup(id)) orphans.push_back(v);
  });
  for (VoiceId v : orphans) mixer_.Stop(v);
}

void AudioSystem::Capture(const float* block, int frames) {
  if (capture_) captured_.insert(captured_.end(), block, block + static_cast<size_t>(frames) * AudioMixer::kChannels);
}

void AudioSystem::AfterMix() {
  for (const Ref<AudioSource>& r : sources_) {
    AudioSource* s = r.Get();
    if (!s) continue;
    s->ForgetEndedVoices(mixer_);
    if (s->destroyWhenDone() && !s->isPlaying() && !s->isPaused() && !s->gameObject()->isPendingDestroy())
      Object::Destroy(s->gameObject());
  }
}

void AudioSystem::Mix(float* out, int frames) {
  Sync();
  mixer_.Mix(out, frames);
  Capture(out, frames);
  AfterMix();
}

void AudioSystem::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  scratch_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
  Mix(scratch_.data(), frames);
  AudioMixer::ToInt16(scratch_.data(), out, scratch_.size());
}

void AudioSystem::Draw() {
  Sync();
  if (external_ || !engine_) return;
  // Mixed up to the sample nearest the frame's real time: the count follows
  // the clock itself, so rounding in one frame is made up in the next.
  const int64_t target = std::llround((engine_->time().realTime - driveStart_) * mixer_.sampleRate());
  int64_t due = target - drivenFrames_;
  while (due > 0) {
    const int n = static_cast<int>(std::min<int64_t>(due, kDriveBlockFrames));
    if (capture_) {
      scratch_.resize(static_cast<size_t>(n) * AudioMixer::kChannels);
      mixer_.Mix(scratch_.data(), n);
      Capture(scratch_.data(), n);
    } else {
      mixer_.MixUnheard(n);  // heard by nobody: voices and clock move all the same
    }
    drivenFrames_ += n;
    due -= n;
  }
  AfterMix();
}

double AudioSettings::dspTime() { return Engine::Current() ? AudioSystem::Get().mixer().dspTime() : 0.0; }

int AudioSettings::outputSampleRate() {
  return Engine::Current() ? AudioSystem::Get().sampleRate() : 48000;
}

}  // namespace sniper
