/*
 * Drives AudioMixer with generated clips of known samples and checks where, how loud and for how
 * long they sound. A test describes a voice in a VoiceStart, hands it to Play for an id, then
 * pulls output through Mix; time advances only by the frames mixed, so results do not depend on
 * real time. The mixer's sample clock decides when voices start and end, while each voice has its
 * own position in its clip. Output is interleaved stereo: frame i has its left sample at 2 * i and
 * its right at 2 * i + 1.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "tests/audio/AudioTestUtil.h"

namespace sniper::test {
namespace {

// Mixes `frames` in blocks of `block` and returns everything written.
std::vector<float> MixFrames(AudioMixer& m, int frames, int block = 512) {
  std::vector<float> all, buf;
  while (frames > 0) {
    // The last block may be shorter: 250 frames in blocks of 64 are mixed as 64, 64, 64 and 58.
    const int n = std::min(frames, block);
    buf.assign(static_cast<size_t>(n) * 2, 99.0f);  // garbage: Mix must overwrite, not add
    m.Mix(buf.data(), n);
    all.insert(all.end(), buf.begin(), buf.end());
    frames -= n;
  }
  return all;
}

// Leaves all but the clip at the VoiceStart defaults, which the tests rely on: play at once, one
// time through, at normal pitch, full volume and centre pan.
VoiceStart Start(std::shared_ptr<AudioClip> clip) {
  VoiceStart s;
  s.clip = std::move(clip);
  return s;
}

struct ScheduleCase {
  double dspTime;
  int block;
};

TEST(AudioMixer, ScheduledVoiceStartsOnTheExactSampleOfItsTime) {
  const ScheduleCase cases[] = {
      {0.0, 256},              // at once
      {1000 / 48000.0, 512},   // inside the second block
      {1024 / 48000.0, 512},   // exactly on a block boundary
      {0.75, 1000},            // far ahead, odd block size
      {12345 / 48000.0, 777},  // nothing lines up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dspTime " << c.dspTime << " block " << c.block);
    AudioMixer m;
    VoiceStart s = Start(ConstantClip(4800, 0.25f));
    s.startSample = m.SampleAt(c.dspTime);
    const VoiceId v = m.Play(s);
    // Play returns 0 when it takes no voice.
    ASSERT_NE(v, 0u);
    // Rounds, because 1000 / 48000.0 * 48000 may land just under 1000 and truncation would then
    // give 999.
    const int64_t expected = std::llround(c.dspTime * 48000);
    // The extra 100 frames bring the start inside the output; the clip is 4800 frames long, so it
    // is still sounding at the end.
    std::vector<float> out = MixFrames(m, static_cast<int>(expected) + 100, c.block);
    EXPECT_EQ(FirstSoundingFrame(out), expected);
    EXPECT_FLOAT_EQ(out[2 * expected], 0.25f);
    EXPECT_TRUE(m.HasStarted(v));
  }
}

TEST(AudioMixer, ClockCountsMixedSamplesAndStandsStillWhilePaused) {
  // Mixer and clip share one rate, so positions in the clip advance one for one with output
  // frames. The clip lasts 44100 frames, so no voice ends during the 737 mixed here.
  AudioMixer m(44100);
  auto clip = ConstantClip(44100, 0.5f, 44100);
  VoiceStart normal = Start(clip);
  normal.pan = -1;  // left only
  VoiceStart ignoring = Start(clip);
  ignoring.pan = 1;  // right only
  ignoring.ignorePause = true;
  const VoiceId a = m.Play(normal);
  const VoiceId b = m.Play(ignoring);
  VoiceStart late = Start(clip);
  late.startSample = 200;  // due while the mixer is paused
  const VoiceId c = m.Play(late);

  // Mixed as 100 and 37 frames, so the clock must count the frames really asked for, not whole
  // blocks.
  MixFrames(m, 137, 100);
  EXPECT_EQ(m.samplePosition(), 137);
  EXPECT_DOUBLE_EQ(m.dspTime(), 137 / 44100.0);

  m.SetPaused(true);
  std::vector<float> paused = MixFrames(m, 500);
  EXPECT_EQ(m.samplePosition(), 137);
  EXPECT_DOUBLE_EQ(m.Position(a), 137.0);  // frozen with the clock
  EXPECT_DOUBLE_EQ(m.Position(b), 637.0);  // ignores the pause
  // 637 frames have been output by now, but the clock still stands at 137, short of the start at
  // 200.
  EXPECT_FALSE(m.HasStarted(c));
  for (size_t i = 0; i < paused.size(); i += 2) {
    ASSERT_EQ(paused[i], 0.0f) << "left (paused voice) sounded at frame " << i / 2;
    ASSERT_EQ(paused[i + 1], 0.5f) << "right (ignoring voice) silent at frame " << i / 2;
  }

  m.SetPaused(false);
  std::vector<float> after = MixFrames(m, 100);
  EXPECT_EQ(m.samplePosition(), 237);
  EXPECT_DOUBLE_EQ(m.Position(a), 237.0);
  EXPECT_DOUBLE_EQ(m.Position(c), 37.0);  // started on clock sample 200: 63 frames into the block
}

// The ramp's frames all differ, so comparing values shows exactly which clip frame was read, and
// none is zero, so counting non-zero frames gives the voice's length.
TEST(AudioMixer, OneShotEndsLoopWrapsAndEndSampleCutsExactly) {
  auto ramp = RampClip(100);
  {
    AudioMixer m;
    const VoiceId v = m.Play(Start(ramp));
    std::vector<float> out = MixFrames(m, 250, 64);
    EXPECT_EQ(SoundingFrames(out), 100);
    // Frame 99 is the last of the clip and must be heard in full, not dropped at the end.
    EXPECT_EQ(out[2 * 99], ramp->data()[99]);
    EXPECT_FALSE(m.IsActive(v));
    EXPECT_EQ(m.activeVoices(), 0);
  }
  {
    AudioMixer m;
    VoiceStart s = Start(ramp);
    s.loop = true;
    const VoiceId v = m.Play(s);
    std::vector<float> out = MixFrames(m, 250, 64);
    // The wrap leaves no gap or repeat: output frame 100 is clip frame 0 again, also when it falls
    // inside a block.
    for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], ramp->data()[i % 100]) << "frame " << i;
    EXPECT_TRUE(m.IsActive(v));
    m.SetEndSample(v, 230);
    out = MixFrames(m, 100, 64);  // clock 250 > 230: ends before another sample
    EXPECT_EQ(SoundingFrames(out), 0);
    EXPECT_FALSE(m.IsActive(v));
  }
  {
    AudioMixer m;
    VoiceStart s = Start(ramp);
    s.loop = true;
    s.startSample = 10;
    s.endSample = 230;
    m.Play(s);
    std::vector<float> out = MixFrames(m, 300, 64);
    EXPECT_EQ(FirstSoundingFrame(out), 10);
    // The end sample is exclusive: clock samples 10 to 229 sound, which is 220 frames. The last
    // one is the voice's frame 219, two full loops of 100 and then clip frame 19.
    EXPECT_EQ(SoundingFrames(out), 220);
    EXPECT_EQ(out[2 * 229], ramp->data()[219 % 100]);
  }
}

struct RateCase {
  int clipRate;
  float pitch;
  int64_t expectedFrames;  // output frames a 100-frame clip lasts
};

TEST(AudioMixer, PitchAndClipRateSetPlaybackSpeed) {
  // The step through the clip per output frame is clipRate / 48000 * pitch, and the length is 100
  // divided by it. For 24000 Hz at pitch 1 the step is 0.5 and the clip lasts 200 frames; at pitch
  // 2 the step is 1 and it lasts 100.
  const RateCase cases[] = {
      {48000, 1.0f, 100}, {48000, 2.0f, 50}, {48000, 0.5f, 200}, {24000, 1.0f, 200}, {96000, 1.0f, 50},
      {24000, 2.0f, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "clip " << c.clipRate << " Hz, pitch " << c.pitch);
    AudioMixer m;
    VoiceStart s = Start(ConstantClip(100, 0.5f, c.clipRate));
    s.pitch = c.pitch;
    m.Play(s);
    EXPECT_EQ(SoundingFrames(MixFrames(m, 400, 128)), c.expectedFrames);
  }

  // Twice as fast reads every other frame; half the rate interpolates between frames.
  auto ramp = RampClip(100);
  AudioMixer fast;
  VoiceStart s = Start(ramp);
  s.pitch = 2;
  fast.Play(s);
  std::vector<float> out = MixFrames(fast, 50);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(out[2 * i], ramp->data()[2 * i]) << "frame " << i;

  auto slowRamp = RampClip(100, 24000);
  AudioMixer slow;
  slow.Play(Start(slowRamp));
  out = MixFrames(slow, 20);
  // With a step of 0.5, output frame 6 sits exactly on clip frame 3, and frame 7 at 3.5, the mean
  // of frames 3 and 4.
  EXPECT_FLOAT_EQ(out[2 * 6], slowRamp->data()[3]);
  EXPECT_FLOAT_EQ(out[2 * 7], 0.5f * (slowRamp->data()[3] + slowRamp->data()[4]));

  // Pitch 0 holds the voice silent instead of freezing on a DC level.
  AudioMixer held;
  s = Start(ConstantClip(100, 0.5f));
  s.pitch = 0;
  const VoiceId h = held.Play(s);
  // 300 frames would be three times the clip's length at pitch 1, yet the held voice neither
  // sounds nor ends.
  EXPECT_EQ(SoundingFrames(MixFrames(held, 300)), 0);
  EXPECT_TRUE(held.IsActive(h));
}

struct GainCase {
  int channels;
  float volume, pan;
  float left, right;
};

TEST(AudioMixer, VolumeAndPanPerVoice) {
  // Mono 0.5; stereo left 0.4, right -0.2.
  const GainCase cases[] = {
      {1, 1.0f, 0.0f, 0.5f, 0.5f},    {1, 0.5f, 0.0f, 0.25f, 0.25f}, {1, 1.0f, -1.0f, 0.5f, 0.0f},
      {1, 1.0f, 1.0f, 0.0f, 0.5f},    {1, 1.0f, 0.5f, 0.25f, 0.5f},  {1, 0.0f, 0.0f, 0.0f, 0.0f},
      {2, 1.0f, 0.0f, 0.4f, -0.2f},   {2, 0.5f, -1.0f, 0.2f, 0.0f},  {2, 1.0f, 0.5f, 0.2f, -0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, volume " << c.volume << ", pan " << c.pan);
    std::vector<float> data = c.channels == 1 ? std::vector<float>(64, 0.5f) : std::vector<float>(128);
    if (c.channels == 2)
      for (int i = 0; i < 64; ++i) data[2 * i] = 0.4f, data[2 * i + 1] = -0.2f;
    AudioMixer m;
    VoiceStart s = Start(AudioClip::Create("c", 64, c.channels, 48000, data));
    s.volume = c.volume;
    s.pan = c.pan;
    m.Play(s);
    std::vector<float> out = MixFrames(m, 10);
    // Samples 10 and 11 are the left and right of frame 5.
    EXPECT_FLOAT_EQ(out[10], c.left);
    EXPECT_FLOAT_EQ(out[11], c.right);
  }
}

TEST(AudioMixer, SumIsScaledByMasterThenClampedBeforeConversion) {
  struct Case {
    float value, master, expected;
    int16_t expected16;
  };
  // The 16-bit value is the clamped sum times 32767, rounded to nearest: 0.8 gives 26213.6 and so
  // 26214, and -1 gives -32767, not -32768. Clamping must come after the master volume, or 1.6 at
  // master 0.5 would end at 0.5 instead of 0.8.
  const Case cases[] = {
      {0.8f, 1.0f, 1.0f, 32767},     // 1.6 clips
      {-0.8f, 1.0f, -1.0f, -32767},  // -1.6 clips
      {0.8f, 0.5f, 0.8f, 26214},     // master brings it back in range
      {0.3f, 1.0f, 0.6f, 19660},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "two voices of " << c.value << ", master " << c.master);
    // One mixer per output format, because a mix moves its voices on and the second format would
    // otherwise start from later frames.
    AudioMixer f, i;
    for (AudioMixer* m : {&f, &i}) {
      m->masterVolume = c.master;
      m->Play(Start(ConstantClip(64, c.value)));
      m->Play(Start(ConstantClip(64, c.value)));
    }
    std::vector<float> out(8);
    f.Mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], c.expected);
    EXPECT_FLOAT_EQ(out[7], c.expected);
    std::vector<int16_t> out16(8);
    i.Mix(out16.data(), 4);
    EXPECT_EQ(out16[0], c.expected16);
    EXPECT_EQ(out16[7], c.expected16);
  }
}

TEST(AudioMixer, FullMixerDropsTheLeastImportantVoice) {
  // Room for two voices only. A larger priority number means less important, so 100 pushes out
  // 200, and 250 is refused while 128 and 100 are playing.
  AudioMixer m(48000, 2);
  auto clip = ConstantClip(1000, 0.1f);
  VoiceStart s = Start(clip);
  s.priority = 128;
  const VoiceId a = m.Play(s);
  s.priority = 200;
  const VoiceId b = m.Play(s);
  s.priority = 100;
  const VoiceId c = m.Play(s);  // takes b's place
  EXPECT_TRUE(m.IsActive(a));
  EXPECT_FALSE(m.IsActive(b));
  EXPECT_TRUE(m.IsActive(c));
  EXPECT_NE(b, c);  // the old handle must not reach the new voice
  s.priority = 250;
  EXPECT_EQ(m.Play(s), 0u);  // outranked by both
  EXPECT_EQ(m.activeVoices(), 2);
  m.Stop(b);  // stale: leaves c alone
  EXPECT_TRUE(m.IsActive(c));
}

}  // namespace
}  // namespace sniper::test

namespace sniper::test {
namespace {

// The headless drive mixes into no buffer when nothing records the sound:
// every voice must then move, start and end exactly as in a heard mix.
TEST(AudioMixer, UnheardMixMovesVoicesAsAHeardOne) {
  // Sets up the same four voices, in the same order, in whichever mixer it is given. They cover a
  // fractional step with looping, a natural end, a scheduled start with a cut, and a held voice.
  auto play = [](AudioMixer& m) {
    std::vector<VoiceId> v;
    VoiceStart loop = Start(RampClip(700, 44100));
    loop.loop = true;
    loop.pitch = 1.37f;
    v.push_back(m.Play(loop));
    v.push_back(m.Play(Start(RampClip(1500))));  // a one-shot that ends mid-block
    VoiceStart later = Start(RampClip(3000, 22050));
    later.startSample = 1200;
    later.endSample = 2500;
    v.push_back(m.Play(later));
    VoiceStart held = Start(RampClip(500));
    held.pitch = 0.0f;  // silent, held in place
    v.push_back(m.Play(held));
    return v;
  };
  AudioMixer heard, unheard;
  // Voices are matched by their index in these lists, so the two mixers need not give out equal
  // ids.
  const std::vector<VoiceId> a = play(heard), b = play(unheard);
  std::vector<float> buf;
  // The blocks end at clock samples 300, 812, 1589, 2589, 2653 and 4701. The one-shot's end at
  // 1500 and the scheduled start at 1200 both fall inside the third block, and the cut at 2500
  // inside the fourth.
  for (int block : {300, 512, 777, 1000, 64, 2048}) {
    buf.assign(static_cast<size_t>(block) * 2, 0.0f);
    heard.Mix(buf.data(), block);
    unheard.MixUnheard(block);
    SCOPED_TRACE(testing::Message() << "after a block of " << block);
    EXPECT_EQ(heard.samplePosition(), unheard.samplePosition());
    EXPECT_EQ(heard.activeVoices(), unheard.activeVoices());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(heard.IsActive(a[i]), unheard.IsActive(b[i])) << "voice " << i;
      EXPECT_EQ(heard.HasStarted(a[i]), unheard.HasStarted(b[i])) << "voice " << i;
      // Compared exactly, although the loop's step of 1.37 * 44100 / 48000 is fractional: an
      // unheard mix must advance the position with the same rounding as a heard one, or the two
      // drift apart.
      EXPECT_EQ(heard.Position(a[i]), unheard.Position(b[i])) << "voice " << i;
    }
  }
  EXPECT_FALSE(unheard.IsActive(b[1])) << "the one-shot ended";
  // Its 3000 frames at 22050 Hz would last about 6530 output frames, so only the end sample can
  // have stopped it by 4701.
  EXPECT_FALSE(unheard.IsActive(b[2])) << "the scheduled voice was cut at its end sample";
}

}  // namespace
}  // namespace sniper::test
