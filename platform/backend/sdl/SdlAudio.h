#pragma once
// Sound out through SDL2's queue, fed from the main thread: each frame the
// mixer makes just enough stereo frames to keep the queue near its target,
// so the audio clock advances by what was actually mixed. Without a device
// the audio system keeps its headless drive and the game stays silent.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sniper {

class AudioSystem;

class SdlAudio {
 public:
  static constexpr double kTargetSeconds = 0.080;  // queued after a top-up

  ~SdlAudio();
  // SDL's audio subsystem must be up. False (with SDL's reason) when there
  // is no device; the audio system is then left as it was.
  bool Open(AudioSystem& audio, std::string& error);
  void Close();
  // Mixes and queues what is missing from the target.
  void Pump(AudioSystem& audio);
  bool isOpen() const { return device_ != 0; }
  int64_t framesQueued() const { return framesQueued_; }

  // Frames to mix now with `queuedFrames` still waiting in the device queue.
  static int FramesToQueue(int64_t queuedFrames, int sampleRate, double targetSeconds = kTargetSeconds);

 private:
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  bool started_ = false;
  int64_t framesQueued_ = 0;  // total handed to SDL
  std::vector<int16_t> buffer_;
};

}  // namespace sniper
