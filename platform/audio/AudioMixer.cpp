/*
 * Mixes a fixed pool of voices into interleaved stereo blocks, timed by a clock that counts output
 * frames. Play fills a slot and returns a handle; the other calls look that handle up and quietly
 * do nothing, or return a default, once the voice is gone. Each Mix call works out which part of
 * the block a voice covers, lets MixVoice resample and add it, retires finished voices, then
 * applies the master volume and advances the clock.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Assert.h"

namespace sniper {

AudioMixer::AudioMixer(int sampleRate, int maxVoices) : rate_(sampleRate), maxVoices_(maxVoices) {
  SNIPER_ASSERT(sampleRate > 0, "AudioMixer: sample rate must be > 0");
  SNIPER_ASSERT(maxVoices > 0, "AudioMixer: maxVoices must be > 0");
  // Play never grows the pool past maxVoices, so the vector doesn't reallocate and move its
  // voices.
  voices_.reserve(static_cast<size_t>(maxVoices));
}

int64_t AudioMixer::SampleAt(double dspTime) const { return std::llround(dspTime * rate_); }

// The low 32 bits hold the slot plus one, so 0 is never a valid handle; the high 32 bits hold the
// generation. Slot 2 in generation 5 is (5 << 32) | 3, and it stops matching once the slot's
// generation moves on.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  const uint32_t index = static_cast<uint32_t>(id & 0xffffffffu);
  if (index == 0 || index > voices_.size()) return nullptr;
  Voice& v = voices_[index - 1];
  return v.live && v.generation == static_cast<uint32_t>(id >> 32) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

VoiceId AudioMixer::Play(const VoiceStart& s) {
  if (!s.clip || s.clip->samples() == 0) return 0;
  size_t slot = voices_.size();
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].live) {
      slot = i;
      break;
    }
  if (slot == voices_.size()) {
    if (static_cast<int>(voices_.size()) < maxVoices_) {
      voices_.emplace_back();
    } else {
      // Full: the least important voice gives way, unless it outranks this one.
      size_t victim = 0;
      for (size_t i = 1; i < voices_.size(); ++i)
        if (voices_[i].priority > voices_[victim].priority) victim = i;
      // A larger number means less important. With voices at 128, 200 and 200, the first 200 is
      // the victim: a newcomer at 200 replaces it, one at 201 gets 0 back.
      if (voices_[victim].priority < s.priority) return 0;
      Voice& old = voices_[victim];
      old.live = false;
      old.clip.reset();
      ++old.generation;
      slot = victim;
    }
  }
  Voice& v = voices_[slot];
  // The reset would wipe the generation too, letting handles from earlier uses of the slot match
  // again, so it is carried over.
  const uint32_t generation = v.generation;
  v = Voice{};
  v.generation = generation;
  v.clip = s.clip;
  v.pos = std::max(0.0, s.offset);
  // Clip frames to advance per output frame at pitch 1: a 44100 Hz clip on a 48000 Hz mixer moves
  // 0.91875.
  v.rateRatio = static_cast<double>(s.clip->frequency()) / rate_;
  v.start = s.startSample < 0 ? clock_ : s.startSample;
  v.end = s.endSample;
  v.volume = std::max(0.0f, s.volume);
  v.pan = std::clamp(s.pan, -1.0f, 1.0f);
  v.pitch = s.pitch;
  v.loop = s.loop;
  v.ignorePause = s.ignorePause;
  v.priority = s.priority;
  v.owner = s.owner;
  v.live = true;
  return (static_cast<VoiceId>(generation) << 32) | static_cast<VoiceId>(slot + 1);
}

bool AudioMixer::IsActive(VoiceId id) const { return Find(id) != nullptr; }

bool AudioMixer::HasStarted(VoiceId id) const {
  const Voice* v = Find(id);
  return v && v->started;
}

// Dropping the clip releases this voice's share of it at once, and the new generation keeps the
// old handle from reaching whatever takes the slot next.
void AudioMixer::Stop(VoiceId id) {
  if (Voice* v = Find(id)) {
    v->live = false;
    v->clip.reset();
    ++v->generation;
  }
}

void AudioMixer::StopAll() {
  for (Voice& v : voices_)
    if (v.live) {
      v.live = false;
      v.clip.reset();
      ++v.generation;
    }
}

void AudioMixer::SetVoicePaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetParams(VoiceId id, float volume, float pan, float pitch, bool loop) {
  if (Voice* v = Find(id)) {
    v->volume = std::max(0.0f, volume);
    v->pan = std::clamp(pan, -1.0f, 1.0f);
    v->pitch = pitch;
    v->loop = loop;
  }
}

// Ignored once the voice has sounded, since a later start would silence it midway. A negative
// sample means now.
void AudioMixer::SetStartSample(VoiceId id, int64_t sample) {
  if (Voice* v = Find(id); v && !v->started) v->start = sample < 0 ? clock_ : sample;
}

void AudioMixer::SetEndSample(VoiceId id, int64_t sample) {
  if (Voice* v = Find(id)) v->end = sample;
}

double AudioMixer::Position(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->pos : 0.0;
}

// Seeking to the very end is allowed: a one-shot then finishes when next mixed, and a loop wraps
// to frame 0.
void AudioMixer::Seek(VoiceId id, double frames) {
  if (Voice* v = Find(id)) v->pos = std::clamp(frames, 0.0, static_cast<double>(v->clip->samples()));
}

int AudioMixer::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.live ? 1 : 0;
  return n;
}

void AudioMixer::ForEachVoice(const std::function<void(VoiceId, uint64_t)>& fn) const {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].live) fn((static_cast<VoiceId>(voices_[i].generation) << 32) | (i + 1), voices_[i].owner);
}

template <bool kWrite>
bool AudioMixer::MixVoice(Voice& v, float* out, int first, int last) {
  const AudioClip& clip = *v.clip;
  const int n = clip.samples();
  const float* data = clip.data().data();
  const double step = v.pitch * v.rateRatio;
  if (step <= 0) return true;  // held in place, silent: a DC level would click
  // Panning only lowers the opposite side: pan 0.25 gives left 0.75 and right 1, and the centre
  // leaves both at full volume.
  const float gainL = v.volume * (v.pan > 0 ? 1.0f - v.pan : 1.0f);
  const float gainR = v.volume * (v.pan < 0 ? 1.0f + v.pan : 1.0f);
  const bool stereo = clip.channels() == 2;
  double pos = v.pos;
  for (int i = first; i < last; ++i) {
    if (pos >= n) {
      if (!v.loop) {
        v.pos = pos;
        return false;
      }
      // fmod keeps the fractional part and copes with steps longer than the clip: 105.5 in a clip
      // of 100 frames becomes 5.5.
      pos = std::fmod(pos, static_cast<double>(n));
    }
    if constexpr (!kWrite) {
      // Nobody listens: the position moves exactly as it would while mixing.
      pos += step;
      continue;
    }
    const int i0 = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i0);
    int i1 = i0 + 1;
    const bool haveNext = i1 < n || v.loop;  // past the end of a one-shot is silence
    // For a loop this blends the last frame into the first; for a one-shot it only keeps the index
    // in range, as haveNext is false.
    if (i1 >= n) i1 = 0;
    if (stereo) {
      const float l0 = data[2 * i0], r0 = data[2 * i0 + 1];
      const float l1 = haveNext ? data[2 * i1] : 0.0f, r1 = haveNext ? data[2 * i1 + 1] : 0.0f;
      out[2 * i] += (l0 + (l1 - l0) * frac) * gainL;
      out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gainR;
    } else {
      const float s0 = data[i0];
      const float s1 = haveNext ? data[i1] : 0.0f;
      const float s = s0 + (s1 - s0) * frac;
      out[2 * i] += s * gainL;
      out[2 * i + 1] += s * gainR;
    }
    pos += step;
  }
  // Wrapped at once so a looping voice's position always reads inside the clip.
  if (v.loop && pos >= n) pos = std::fmod(pos, static_cast<double>(n));
  v.pos = pos;
  // A one-shot that reaches its end on the block's last frame is reported finished now, not one
  // block later.
  return v.loop || pos < n;
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  const int64_t blockEnd = clock_ + frames;
  for (Voice& v : voices_) {
    if (!v.live || v.paused || (paused_ && !v.ignorePause)) continue;
    int first, last;
    bool pastEnd;
    if (!paused_) {
      // Converts clock times to frames within this block. With the clock at 1000 and 256 frames, a
      // start at 1100 gives 100, a past start gives 0, and a start at 2000 gives 256, which leaves
      // nothing to mix yet.
      first = static_cast<int>(std::clamp<int64_t>(v.start - clock_, 0, frames));
      last = v.end >= 0 ? static_cast<int>(std::clamp<int64_t>(v.end - clock_, 0, frames)) : frames;
      pastEnd = v.end >= 0 && v.end <= blockEnd;
    } else {
      // The clock stands still: a voice is either due or not for the whole block.
      first = v.start <= clock_ ? 0 : frames;
      last = v.end >= 0 && v.end <= clock_ ? 0 : frames;
      pastEnd = v.end >= 0 && v.end <= clock_;
    }
    bool alive = true;
    if (first < last) {
      v.started = true;
      alive = out ? MixVoice<true>(v, out, first, last) : MixVoice<false>(v, out, first, last);
    }
    // An end time inside the block retires the voice even if it never sounded.
    if (!alive || pastEnd) {
      v.live = false;
      v.clip.reset();
      ++v.generation;
    }
  }
  // Clamped after summing, so voices may exceed the range together before the master volume is
  // applied.
  if (out)
    for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i)
      out[i] = std::clamp(out[i] * masterVolume, -1.0f, 1.0f);
  // Advanced only after all voices are done, because their start and end offsets are measured from
  // the block's beginning.
  if (!paused_) clock_ = blockEnd;
}

void AudioMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  scratch_.resize(static_cast<size_t>(frames) * kChannels);
  Mix(scratch_.data(), frames);
  ToInt16(scratch_.data(), out, scratch_.size());
}

// Scaling by 32767 keeps 1.0 within int16_t; -1.0 becomes -32767, and 0.25 rounds to 8192.
void AudioMixer::ToInt16(const float* in, int16_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<int16_t>(std::lrint(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace sniper
