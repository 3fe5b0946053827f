/*
 * Builds clips from values given in code or from 16-bit PCM WAV bytes, and copies sample ranges in
 * and out of them. A file load reads the bytes and hands them to the in-memory parser, which walks
 * the chunks, checks the format before it accepts sample data and converts to float; the path is
 * filled in last. Both ways leave data_ with samples_ * channels_ values, which the range copies
 * rely on. A static registrar offers the WAV loader to the asset registry.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Assert.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace sniper {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int samples, int channels, int frequency,
                                             const std::vector<float>& data) {
  SNIPER_ASSERT(samples >= 0, "AudioClip::Create: samples must be >= 0");
  SNIPER_ASSERT(channels == 1 || channels == 2, "AudioClip::Create: channels must be 1 or 2");
  SNIPER_ASSERT(frequency > 0, "AudioClip::Create: frequency must be > 0");
  // Widened before the multiply, so a large frame count cannot overflow int.
  const size_t count = static_cast<size_t>(samples) * channels;
  SNIPER_ASSERT(data.empty() || data.size() == count,
                Str("AudioClip::Create: '", name, "' needs ", count, " values, got ", data.size()));
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  // A generated clip has no file, so its name stands in for the path.
  clip->path = name;
  clip->samples_ = samples;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->data_ = data.empty() ? std::vector<float>(count, 0.0f) : data;
  return clip;
}

// The size of `out` is the request and is never changed. With stereo, 8 values and offset 10,
// begin is 20 and values 20..27 are copied, which are frames 10..13. A range that runs past the
// end copies nothing rather than a part.
bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
  if (offsetSamples < 0 || out.size() % channels_ != 0) return false;
  const size_t begin = static_cast<size_t>(offsetSamples) * channels_;
  if (begin + out.size() > data_.size()) return false;
  std::memcpy(out.data(), data_.data() + begin, out.size() * sizeof(float));
  return true;
}

// Overwrites in place and cannot lengthen the clip; a refused call leaves it unchanged because the
// checks come before the copy.
bool AudioClip::SetData(const std::vector<float>& values, int offsetSamples) {
  if (offsetSamples < 0 || values.size() % channels_ != 0) return false;
  const size_t begin = static_cast<size_t>(offsetSamples) * channels_;
  if (begin + values.size() > data_.size()) return false;
  std::memcpy(data_.data() + begin, values.data(), values.size() * sizeof(float));
  return true;
}

namespace {

// WAV numbers are little-endian. Joining single bytes works on any host and at any alignment: 0x44
// 0xAC gives 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is made unsigned before its shift, since a top byte of 128 or more would reach the
  // sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

}  // namespace

// `bytes` is needed only during the call, as the samples are converted into the clip's own
// storage. `error` is written only on failure.
std::shared_ptr<AudioClip> AudioClip::LoadWavMemory(const uint8_t* bytes, size_t size, const std::string& displayName,
                                                    std::string& error) {
  auto fail = [&](size_t offset, const std::string& what) -> std::shared_ptr<AudioClip> {
    error = Str(displayName, ": byte ", offset, ": ", what);
    return nullptr;
  };
  // Must come before the tag checks, which read up to byte 11.
  if (size < 12) return fail(0, Str("file is ", size, " bytes, too short for a WAV header"));
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return fail(0, "not a RIFF/WAVE file");

  bool haveFmt = false;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0, pcmOffset = 0;

  // A RIFF size that disagrees with the file is common in the wild (streamed
  // writers leave it 0); the chunk walk is bounded by the real size instead.
  size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without an
  // error.
  while (pos + 8 <= size) {
    const uint8_t* chunk = bytes + pos;
    const uint32_t chunkSize = U32(chunk + 4);
    const size_t body = pos + 8;
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    // Compared by subtraction because body + chunkSize could wrap where size_t has 32 bits; the
    // loop condition keeps body <= size.
    if (chunkSize > size - body) {
      if (!isData)
        return fail(pos, Str("chunk '", std::string(reinterpret_cast<const char*>(chunk), 4), "' claims ", chunkSize,
                             " bytes but only ", size - body, " remain"));
      return fail(pos, Str("data chunk claims ", chunkSize, " bytes but only ", size - body, " remain (truncated file)"));
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return fail(pos, Str("fmt chunk is ", chunkSize, " bytes, needs at least 16"));
      uint16_t format = U16(bytes + body);
      channels = U16(bytes + body + 2);
      rate = U32(bytes + body + 4);
      const uint16_t blockAlign = U16(bytes + body + 12);
      bits = U16(bytes + body + 14);
      // The extensible code only says that the real one opens the 16-byte GUID at offset 24, hence
      // the 40 bytes needed. It replaces `format` before the PCM check below.
      if (format == kFormatExtensible) {
        if (chunkSize < 40) return fail(pos, "extensible fmt chunk is too short");
        format = U16(bytes + body + 24);  // first two bytes of the sub-format GUID
      }
      if (format != kFormatPcm) return fail(body, Str("sample format ", format, " is not PCM (1)"));
      if (bits != 16) return fail(body + 14, Str(bits, "-bit samples; only 16-bit PCM is supported"));
      if (channels != 1 && channels != 2) return fail(body + 2, Str(channels, " channels; only mono or stereo"));
      if (rate < kMinRate || rate > kMaxRate)
        return fail(body + 4, Str("sample rate ", rate, " Hz is outside ", kMinRate, "..", kMaxRate));
      if (blockAlign != channels * 2)
        return fail(body + 12, Str("block align ", blockAlign, " does not match ", channels, " channels of 16 bits"));
      haveFmt = true;
    } else if (isData) {
      if (!haveFmt) return fail(pos, "data chunk before the fmt chunk");
      pcm = bytes + body;
      pcmBytes = chunkSize;
      pcmOffset = body;
      // The first data chunk ends the walk; whatever follows it is not examined.
      break;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26. If the last pad byte is
    // absent, pos passes size by one and the loop ends.
    pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
  if (!haveFmt) return fail(pos, "no fmt chunk");
  // An empty data chunk still sets pcm, so it gives a clip of 0 frames and not this error.
  if (!pcm) return fail(pos, "no data chunk");
  const size_t frameBytes = static_cast<size_t>(channels) * 2;
  if (pcmBytes % frameBytes != 0)
    return fail(pcmOffset, Str("data chunk of ", pcmBytes, " bytes is not a whole number of ", frameBytes,
                               "-byte frames"));

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::filesystem::path(displayName).stem().string();
  clip->samples_ = static_cast<int>(pcmBytes / frameBytes);
  clip->channels_ = channels;
  clip->frequency_ = static_cast<int>(rate);
  clip->data_.resize(pcmBytes / 2);
  // The cast to int16_t restores the sign: 0x8000 becomes -1.0 and 0x7FFF becomes 32767/32768,
  // just under 1.
  for (size_t i = 0; i < clip->data_.size(); ++i)
    clip->data_[i] = static_cast<int16_t>(U16(pcm + i * 2)) / 32768.0f;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file, std::string& error,
                                              const std::string& displayName) {
  const std::string shown = displayName.empty() ? file : displayName;
  std::vector<uint8_t> bytes;
  if (!DataFile::ReadBytes(file, bytes, error, shown)) return nullptr;
  auto clip = LoadWavMemory(bytes.data(), bytes.size(), shown, error);
  // The parser sets no path, so it is added here, and only to a clip that loaded.
  if (clip) clip->path = shown;
  return clip;
}

namespace {
// Lets a std::shared_ptr<AudioClip> field read "sounds/shot.wav" from a scene.
struct AudioClipLoaderRegistrar {
  AudioClipLoaderRegistrar() {
    Assets::RegisterLoader(typeid(AudioClip), "AudioClip",
                           [](const std::string& fullPath, const std::string& assetPath,
                              std::string& error) -> std::shared_ptr<Asset> {
                             // The full path is opened, while the asset path appears in errors and
                             // becomes the clip's path.
                             return AudioClip::LoadWav(fullPath, error, assetPath);
                           });
  }
};
const AudioClipLoaderRegistrar s_audioClipLoader;
}  // namespace

}  // namespace sniper
