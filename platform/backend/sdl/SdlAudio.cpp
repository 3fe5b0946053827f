/*
 * Plays the mixer's output through an SDL device by queueing samples. Open takes over the audio
 * system's drive and Close hands it back; in between, Pump must be called often enough that the
 * queue does not run dry. Without an open device, Pump and Close do nothing.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"

namespace sniper {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(AudioSystem& audio, std::string& error) {
  Close();
  SDL_AudioSpec want{}, have{};
  want.freq = audio.sampleRate();
  want.format = AUDIO_S16SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread: no audio thread touches the mixer
  // SDL converts if the device wants another rate or layout.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    error = SDL_GetError();
    return false;
  }
  // No format changes are allowed in the open call, so the queue takes the wanted rate whatever
  // the hardware runs at.
  sampleRate_ = want.freq;
  started_ = false;
  framesQueued_ = 0;
  audio.SetExternalDrive(true);
  return true;
}

void SdlAudio::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (AudioSystem* audio = AudioSystem::Find()) audio->SetExternalDrive(false);
}

// At 48000 Hz and 0.08 s the target is 3840 frames; with 3000 waiting it returns 840, and with
// 4000 waiting 0.
int SdlAudio::FramesToQueue(int64_t queuedFrames, int sampleRate, double targetSeconds) {
  const int64_t target = static_cast<int64_t>(std::llround(targetSeconds * sampleRate));
  return static_cast<int>(std::max<int64_t>(0, target - queuedFrames));
}

void SdlAudio::Pump(AudioSystem& audio) {
  if (!device_) return;
  const int bytesPerFrame = AudioMixer::kChannels * static_cast<int>(sizeof(int16_t));
  // SDL reports bytes, while the mixer counts frames of one sample per channel.
  const int64_t queued = SDL_GetQueuedAudioSize(device_) / static_cast<Uint32>(bytesPerFrame);
  const int frames = FramesToQueue(queued, sampleRate_);
  if (frames > 0) {
    buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
    audio.Mix(buffer_.data(), frames);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * bytesPerFrame));
    framesQueued_ += frames;
  }
  // SDL opens devices paused. Starting after the first top-up means playback begins with sound
  // already queued.
  if (!started_) {
    SDL_PauseAudioDevice(device_, 0);
    started_ = true;
  }
}

}  // namespace sniper
