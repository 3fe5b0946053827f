/*
 * Builds small WAV files in memory, runs them through the audio loader and checks either the
 * decoded clip or the exact error text. A layout struct and a list of samples go to a builder that
 * writes the bytes chunk by chunk, and a thin wrapper hands those bytes to the loader under a
 * fixed name. The fixture at the end writes such bytes to a temporary assets folder, so the same
 * loader is also reached through scene nodes and the asset cache. Error texts quote byte offsets,
 * so changing the order or size of what the builder writes breaks the expected messages.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
// Low byte first, as RIFF stores numbers: 48000 is 0xBB80 and comes out as 80 BB 00 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The defaults describe a valid file, so a test case names just what it changes. Designated
// initializers must follow declaration order, so reordering these fields stops the cases from
// compiling.
struct WavLayout {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  bool extensible = false;
  bool oddChunkBeforeData = false;  // a 3-byte LIST chunk plus its pad byte
};

// With the default layout the format tag lands at byte 20, channels at 22, rate at 24, bits at 34,
// the data chunk at 36 and its samples at 44. The rejection messages below quote these offsets.
std::string Wav(const WavLayout& w, const std::vector<int16_t>& samples) {
  std::string fmt;
  // An extensible header puts its own marker here and moves the real format tag into the
  // sub-format below.
  Put16(fmt, w.extensible ? 0xFFFE : w.format);
  Put16(fmt, w.channels);
  Put32(fmt, w.rate);
  Put32(fmt, w.rate * w.channels * (w.bits / 8));
  Put16(fmt, static_cast<uint16_t>(w.channels * (w.bits / 8)));
  Put16(fmt, w.bits);
  if (w.extensible) {
    // Counts the extension bytes that follow: 2 + 4 + 2 + 14 = 22, which makes the whole fmt chunk
    // 40 bytes instead of 16.
    Put16(fmt, 22);
    Put16(fmt, w.bits);
    Put32(fmt, w.channels == 2 ? 3 : 4);
    Put16(fmt, w.format);  // sub-format GUID starts with the format tag
    // The explicit length is needed because the literal starts with a zero byte, where a plain C
    // string would end.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  if (w.oddChunkBeforeData) {
    body += "LIST";
    // The chunk size leaves out the pad byte, so a reader that skips 3 bytes instead of 4 misses
    // the data chunk.
    Put32(body, 3);
    body += std::string("abc\0", 4);
  }
  body += "data";
  // Samples are written as 16-bit whatever `bits` says, so the 8-bit case differs in its header
  // fields alone.
  Put32(body, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t v : samples) Put16(body, static_cast<uint16_t>(v));
  std::string file = "RIFF";
  // Counts what follows this field, "WAVE" included: eight mono samples give 4 + 24 + 8 + 16 = 52
  // in a file of 60 bytes.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

std::shared_ptr<AudioClip> Parse(const std::string& bytes, std::string& error) {
  return AudioClip::LoadWavMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "sounds/test.wav",
                                  error);
}

TEST(WavLoader, ReadsSixteenBitPcmInItsLayouts) {
  // Six values split evenly into mono or stereo frames, and both ends of the 16-bit range are
  // among them.
  const std::vector<int16_t> pcm = {0, 16384, -32768, 32767, -16384, 8192};
  struct Case {
    const char* what;
    WavLayout layout;
  };
  const Case cases[] = {
      {"mono 48 kHz", {.channels = 1, .rate = 48000}},
      {"stereo 44.1 kHz", {.channels = 2, .rate = 44100}},
      {"mono 22.05 kHz after an odd-sized chunk", {.channels = 1, .rate = 22050, .oddChunkBeforeData = true}},
      {"stereo extensible", {.channels = 2, .rate = 8000, .extensible = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto clip = Parse(Wav(c.layout, pcm), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.layout.channels);
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.layout.rate));
    // Samples are counted per channel, so the six values make 3 in stereo.
    EXPECT_EQ(clip->samples(), 6 / c.layout.channels);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(6 / c.layout.channels) / c.layout.rate);
    // Each value is divided by 32768, which floats hold exactly, so the vectors can be compared
    // with plain equality. Stereo data stays interleaved, so one list serves all the layouts.
    const std::vector<float> expected = {0.0f, 0.5f, -1.0f, 32767 / 32768.0f, -0.5f, 0.25f};
    EXPECT_EQ(clip->data(), expected);
  }
}

TEST(WavLoader, RejectsCorruptFilesNamingTheFileAndTheFault) {
  // Eight samples make 16 bytes of data, the figure the truncation message quotes.
  const std::vector<int16_t> pcm(8, 1000);
  const std::string good = Wav({}, pcm);
  struct Case {
    const char* what;
    // The lambdas run inside the loop and capture `good` and `pcm` by reference, so both must be
    // declared before the table.
    std::function<std::string()> bytes;
    std::string expected;  // the whole message
  };
  const Case cases[] = {
      {"too short", [] { return std::string("RIFF"); }, "sounds/test.wav: byte 0: file is 4 bytes, too short for a WAV header"},
      {"not RIFF",
       [&] {
         std::string b = good;
         b.replace(0, 4, "RIFX");
         return b;
       },
       "sounds/test.wav: byte 0: not a RIFF/WAVE file"},
      {"8-bit", [&] { return Wav({.bits = 8}, pcm); }, "sounds/test.wav: byte 34: 8-bit samples; only 16-bit PCM is supported"},
      {"IEEE float", [&] { return Wav({.format = 3, .bits = 16}, pcm); }, "sounds/test.wav: byte 20: sample format 3 is not PCM (1)"},
      {"three channels", [&] { return Wav({.channels = 3}, std::vector<int16_t>(9, 1)); },
       "sounds/test.wav: byte 22: 3 channels; only mono or stereo"},
      {"rate 0", [&] { return Wav({.rate = 0}, pcm); }, "sounds/test.wav: byte 24: sample rate 0 Hz is outside 1000..384000"},
      {"truncated data", [&] { return good.substr(0, good.size() - 5); },
       "sounds/test.wav: byte 36: data chunk claims 16 bytes but only 11 remain (truncated file)"},
      {"half a stereo frame", [&] { return Wav({.channels = 2}, std::vector<int16_t>(7, 1)); },
       "sounds/test.wav: byte 44: data chunk of 14 bytes is not a whole number of 4-byte frames"},
      {"no data chunk", [&] { return good.substr(0, 36); }, "sounds/test.wav: byte 36: no data chunk"},
      {"data before fmt",
       [&] {
         // Built by hand because Wav() puts fmt first. The RIFF size is "WAVE", the chunk header
         // and 16 data bytes.
         std::string b = "RIFF";
         Put32(b, 4 + 8 + 16);
         b += "WAVEdata";
         Put32(b, 16);
         return b + std::string(16, '\0');
       },
       "sounds/test.wav: byte 12: data chunk before the fmt chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Parse(c.bytes(), error));
    EXPECT_EQ(error, c.expected);
  }
}

// An engine whose assets folder is a temporary one, so the loader reads real files.
class WavAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineConfig cfg;
    cfg.assetsDir = dir.path();
    cfg.quietLog = true;
    engine = std::make_unique<Engine>(cfg);
  }
  // Declared before the engine, so it is destroyed after it and the folder object outlives its
  // user.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(WavAssetTest, SceneFieldLoadsTheClipAndABadFileFailsTheNode) {
  // 882 interleaved stereo values are 441 frames, or 0.01 s at 44100 Hz.
  dir.Write("sounds/shot.wav", Wav({.channels = 2, .rate = 44100}, std::vector<int16_t>(882, 3000)));
  // Just the 12-byte RIFF header: long enough to pass the length check, so the search for fmt
  // fails at byte 12.
  dir.Write("sounds/bad.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12));

  std::string error;
  Json node = Json::parse(R"({"name": "Gun", "components": [{"type": "AudioSource", "fields": {
      "clip": "sounds/shot.wav", "loop": true, "velocityUpdateMode": "Fixed", "volume": 0.5}}]})");
  GameObject* go = SceneLoader::BuildNode(node, "scenes/test.json", nullptr, error);
  ASSERT_TRUE(go) << error;
  auto* source = go->GetComponent<AudioSource>();
  ASSERT_TRUE(source && source->clip);
  EXPECT_EQ(source->clip->name, "shot");
  EXPECT_EQ(source->clip->path, "sounds/shot.wav");
  EXPECT_EQ(source->clip->samples(), 441);
  EXPECT_FLOAT_EQ(source->clip->length(), 0.01f);
  EXPECT_EQ(source->velocityUpdateMode, AudioVelocityUpdateMode::Fixed);
  EXPECT_TRUE(source->isPlaying());  // playOnAwake by default, once its clip is set
  EXPECT_EQ(Assets::Load<AudioClip>("sounds/shot.wav"), source->clip);  // shared, loaded once

  Json bad = Json::parse(R"({"name": "Bad", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/bad.wav"}}]})");
  error.clear();
  EXPECT_FALSE(SceneLoader::BuildNode(bad, "scenes/test.json", nullptr, error));
  // Searches for the loader's message, so the scene loader may put its own context around it.
  EXPECT_NE(error.find("sounds/bad.wav: byte 12: no fmt chunk"), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(Assets::Load<AudioClip>("sounds/missing.wav", &error));
  EXPECT_EQ(error, "sounds/missing.wav: cannot open file");
}

}  // namespace
}  // namespace sniper::test
