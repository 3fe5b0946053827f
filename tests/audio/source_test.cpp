/*
 * Checks when sources start and stop and how loud they are, by running engine frames and reading
 * back the mixed samples. The fixture turns capture on, so the output piles up as interleaved left
 * and right floats at 48000 Hz, which the tests index by sample. A 1/60 s frame adds 800 samples
 * per channel, so times convert directly to indexes. Test clips hold one constant level, so a
 * captured value shows which voices sound and at what gain. Clearing the capture restarts the
 * indexes at zero but leaves the clock and the playing voices alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/audio/AudioTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class AudioSourceTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    audio = &AudioSystem::Get();
    // Without capture there is nothing for out() to read, so this comes before a test body runs.
    audio->SetCapture(true);
  }
  // The returned pointer is good only while its game object lives; tests that destroy the object
  // do not use the pointer afterwards.
  AudioSource* Source(std::shared_ptr<AudioClip> clip, const std::string& name = "Speaker") {
    auto* s = Make(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  const std::vector<float>& out() const { return audio->captured(); }
  // Two floats, left then right, make one frame, so frame i sits at out()[2 * i] and out()[2 * i +
  // 1].
  int64_t capturedFrames() const { return static_cast<int64_t>(out().size() / 2); }
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, ScheduledPlayStartsOnTheSampleOfItsAudioClockTime) {
  AudioSource* a = Source(ConstantClip(4800, 0.3f));
  a->PlayScheduled(0.3);  // 14400, in the middle of frame 19
  EXPECT_TRUE(a->isPlaying());
  Frames(10);
  EXPECT_EQ(FirstSoundingFrame(out()), -1);

  // Scheduled from inside the run, relative to the clock it reads.
  AudioSource* b = Source(ConstantClip(4800, 0.3f), "Second");
  b->panStereo = 1;  // right only, to tell the two apart
  // Hard panning gives each source a channel of its own, so one pass over the capture can find
  // both start samples even though the sounds overlap.
  a->panStereo = -1;
  const double now = AudioSettings::dspTime();
  EXPECT_DOUBLE_EQ(now, 10 * 800 / 48000.0);
  // Ten frames have put the clock at sample 8000, so this start falls on 13925. That is 17 * 800 +
  // 325, inside a block, so a start rounded to a frame boundary would fail.
  b->PlayScheduled(now + 5925 / 48000.0);
  Frames(30);

  int64_t firstLeft = -1, firstRight = -1;
  for (int64_t i = 0; i < capturedFrames(); ++i) {
    if (firstLeft < 0 && out()[2 * i] != 0.0f) firstLeft = i;
    if (firstRight < 0 && out()[2 * i + 1] != 0.0f) firstRight = i;
  }
  EXPECT_EQ(firstLeft, 14400);
  EXPECT_EQ(firstRight, 8000 + 5925);
  EXPECT_FLOAT_EQ(out()[2 * 14400], 0.3f);
}

struct DriveCase {
  double frameSeconds;
  int frames;
  float timeScale;
  int64_t expectedSamples;
};

// The cases share one engine, so samples are counted as differences from the position before each
// case. The mixer position and the captured length must agree, since one counts time and the other
// real output.
TEST_F(AudioSourceTest, ClockFollowsRealTimeToTheSampleWhateverTheTimeScale) {
  const DriveCase cases[] = {
      {1.0 / 60, 60, 1.0f, 48000},
      {1.0 / 61, 61, 0.25f, 48000},  // 786.885... samples a frame: remainders must not be lost
      {1.0 / 144, 432, 0.0f, 144000},
      {0.7, 3, 1.0f, 100800},  // frames longer than maximumDeltaTime still pass all real time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frameSeconds << " s, time scale " << c.timeScale);
    const int64_t before = audio->mixer().samplePosition();
    const int64_t capturedBefore = capturedFrames();
    Time::SetTimeScale(c.timeScale);
    engine->RunFrames(c.frames, c.frameSeconds);
    EXPECT_EQ(audio->mixer().samplePosition() - before, c.expectedSamples);
    EXPECT_EQ(capturedFrames() - capturedBefore, c.expectedSamples);
  }
  // The clock starts at zero with the fixture's engine and is never reset between cases, so it
  // ends at the sum of them: 340800 samples, or 7.1 s.
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), (48000 + 48000 + 144000 + 100800) / 48000.0);
  EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotChangeHowFastSoundPlays) {
  struct Case {
    float pitch, timeScale;
    int framesToEnd;  // frames of 1/60 s until a 0.5 s clip has ended
  };
  const Case cases[] = {{1.0f, 1.0f, 30}, {1.0f, 0.1f, 30}, {1.0f, 0.0f, 30}, {2.0f, 1.0f, 15}, {2.0f, 0.25f, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    AudioSource* s = Source(ConstantClip(24000, 0.2f));
    s->pitch = c.pitch;
    s->Play();
    Frames(c.framesToEnd - 1);
    EXPECT_TRUE(s->isPlaying());
    // time() is a position within the clip, not time elapsed, so pitch multiplies it: at pitch 2,
    // 14 frames give 14 / 60 * 2 = 0.467 s of the 0.5 s clip.
    EXPECT_NEAR(s->time(), (c.framesToEnd - 1) / 60.0 * c.pitch, 1e-4);
    // The one frame left must end the voice, which pins the length from both sides: still playing
    // one frame earlier, finished now.
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    Object::Destroy(s->gameObject());
  }
}

// The two sources are panned to opposite sides, so the left channel shows the paused one and the
// right channel the one that ignores the pause.
TEST_F(AudioSourceTest, ListenerPauseFreezesClockAndSourcesButNotIgnoringOnes) {
  auto clip = ConstantClip(48000, 0.25f);
  AudioSource* game = Source(clip, "Game");
  game->loop = true;
  game->panStereo = -1;
  AudioSource* menu = Source(clip, "Menu");
  menu->loop = true;
  menu->panStereo = 1;
  menu->ignoreListenerPause = true;
  game->Play();
  menu->Play();
  Frames(6);
  const double clock = AudioSettings::dspTime();
  const float gameTime = game->time();

  AudioListener::pause = true;
  // Dropping the first six frames makes index 0 the first sample mixed under the pause, so the
  // loop below can demand exact values from the start.
  audio->ClearCapture();
  Frames(30);
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), clock);
  EXPECT_FLOAT_EQ(game->time(), gameTime);
  // Six frames before the pause and thirty during it make 0.6 s, still inside the 1 s clip, so
  // looping has not wrapped the time.
  EXPECT_NEAR(menu->time(), 36 / 60.0, 1e-5);
  EXPECT_TRUE(game->isPlaying());  // paused with the listener, not stopped
  ASSERT_EQ(capturedFrames(), 30 * 800);  // the output still runs: silence and the menu voice
  for (int64_t i = 0; i < capturedFrames(); ++i) {
    ASSERT_EQ(out()[2 * i], 0.0f) << i;
    ASSERT_EQ(out()[2 * i + 1], 0.25f) << i;
  }

  AudioListener::pause = false;
  Frames(6);
  // Six frames are 0.1 s. The clock goes on from its frozen value and does not jump ahead by the
  // 0.5 s spent paused.
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), clock + 0.1);
  EXPECT_NEAR(game->time(), gameTime + 0.1, 1e-5);
}

TEST_F(AudioSourceTest, LoopingAndOneShotVoicesEndOrContinue) {
  auto tenth = ConstantClip(4800, 0.1f);  // 0.1 s
  AudioSource* once = Source(tenth, "Once");
  AudioSource* looping = Source(tenth, "Loop");
  looping->loop = true;
  once->Play();
  looping->Play();
  once->PlayOneShot(ConstantClip(14400, 0.2f), 0.5f);  // 0.3 s at half volume, over the clip
  Frames(12);  // 0.2 s
  EXPECT_TRUE(once->isPlaying());  // only the one-shot still sounds
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_FLOAT_EQ(out()[2 * 100], 0.1f + 0.1f + 0.1f);   // clip + one-shot * 0.5 + loop
  EXPECT_FLOAT_EQ(out()[2 * 6000], 0.1f + 0.1f);         // clip over, one-shot and loop
  // 0.2 s is 9600 samples, exactly two passes of the 4800-sample clip, so the position is back at
  // the start.
  EXPECT_NEAR(looping->time(), 0.0f, 1e-6);              // wrapped twice

  Frames(6);  // 0.3 s: the one-shot has ended
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looping->isPlaying());

  looping->Pause();
  EXPECT_FALSE(looping->isPlaying());
  // The mark counts floats, so it is halved below to give the frame from which silence is
  // expected.
  const size_t mark = out().size();
  Frames(3);
  EXPECT_EQ(FirstSoundingFrame(out(), mark / 2), -1);
  looping->UnPause();
  EXPECT_TRUE(looping->isPlaying());

  looping->PlayOneShot(tenth);
  // The one-shot lasts six frames and only three are run below, so if Stop() left it sounding the
  // silence check would catch it.
  looping->Stop();  // the clip and its one-shots
  EXPECT_FALSE(looping->isPlaying());
  const size_t mark2 = out().size();
  Frames(3);
  EXPECT_EQ(FirstSoundingFrame(out(), mark2 / 2), -1);
}

// At 48000 Hz the start, 0.01 s, is sample 480 and the end, 0.25 s, is sample 12000. The end is
// exclusive: 11999 still sounds, 12000 is silent, and 11520 samples sound in between.
TEST_F(AudioSourceTest, ScheduledEndTimeCutsALoopOnItsSample) {
  AudioSource* s = Source(ConstantClip(480, 0.5f));
  s->loop = true;
  s->PlayScheduled(0.01);
  s->SetScheduledEndTime(0.25);
  Frames(30);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(FirstSoundingFrame(out()), 480);
  EXPECT_EQ(SoundingFrames(out()), 12000 - 480);
  EXPECT_NE(out()[2 * 11999], 0.0f);
  EXPECT_EQ(out()[2 * 12000], 0.0f);
}

struct SpatialCase {
  const char* what;
  Vec3 position;
  float listenerYaw;  // degrees about +Y
  float left, right;
};

// Expected levels are 0.8 * minDistance / distance, with the distance held between 1 and 10: at 4
// that is 0.2, at 40 it is 0.8 / 10 = 0.08. A source straight ahead reaches both channels at full
// level, while one directly to a side leaves the other channel silent.
TEST_F(AudioSourceTest, ThreeDimensionalSourcesPanAndRollOffFromTheListener) {
  GameObject* ears = Make("Ears");
  ears->AddComponent<AudioListener>();
  const SpatialCase cases[] = {
      {"inside minDistance", {0, 0, 0.5f}, 0, 0.8f, 0.8f},
      {"four times minDistance ahead", {0, 0, 4}, 0, 0.2f, 0.2f},
      {"past maxDistance stops attenuating", {0, 0, 40}, 0, 0.08f, 0.08f},
      {"to the right", {2, 0, 0}, 0, 0.0f, 0.4f},
      {"to the left", {-2, 0, 0}, 0, 0.4f, 0.0f},
      {"right of the world, left of a listener turned round", {2, 0, 0}, 180, 0.4f, 0.0f},
      {"ahead of a listener turned right", {2, 0, 0}, 90, 0.4f, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Turning the listener while the source stays put shows that panning follows the direction
    // relative to the listener, not the world axes.
    ears->transform()->SetEulerAngles({0, c.listenerYaw, 0});
    AudioSource* s = Source(ConstantClip(48000, 0.8f));
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 10;
    s->transform()->SetPosition(c.position);
    s->Play();
    audio->ClearCapture();
    Frames(1);
    EXPECT_NEAR(out()[2 * 400], c.left, 1e-5);
    EXPECT_NEAR(out()[2 * 400 + 1], c.right, 1e-5);
    Object::Destroy(s->gameObject());
    // Destruction takes effect after a frame's mix, so this extra frame keeps the old voice out of
    // the next case's samples.
    Frames(1);
  }

  // A 2D source ignores distance; a half blend mixes the two.
  ears->transform()->SetEulerAngles({0, 0, 0});
  AudioSource* s = Source(ConstantClip(48000, 0.8f));
  s->transform()->SetPosition({0, 0, 4});
  s->panStereo = -1;
  s->Play();
  audio->ClearCapture();
  Frames(1);
  EXPECT_NEAR(out()[2 * 400], 0.8f, 1e-5);
  EXPECT_NEAR(out()[2 * 400 + 1], 0.0f, 1e-5);
  // The halved pan leaves the left channel at the full 0.5 and scales the right by 1 - 0.5, giving
  // 0.25.
  s->spatialBlend = 0.5f;  // volume 0.8 * (0.5 + 0.5 * 0.25), pan -0.5
  audio->ClearCapture();
  Frames(1);
  EXPECT_NEAR(out()[2 * 400], 0.5f, 1e-5);
  EXPECT_NEAR(out()[2 * 400 + 1], 0.25f, 1e-5);

  // The listener's master volume scales the whole mix.
  AudioListener::volume = 0.5f;
  audio->ClearCapture();
  Frames(1);
  EXPECT_NEAR(out()[2 * 400], 0.25f, 1e-5);
}

// Uses no fixture because it needs two engines in a row. The first run leaves the volume at 0, so
// the second run's check for 1 proves that the static was reset.
TEST(AudioListenerStatics, SetBeforeTheSystemStartsHoldAndResetWithTheEngine) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EngineConfig quiet;
    quiet.quietLog = true;
    Engine engine(quiet);
    EXPECT_EQ(AudioListener::volume, 1.0f);  // nothing left over from the previous run
    AudioListener::volume = 0.0f;  // a sound-off setting applied before any source exists
    GameObject::Create("Speaker")->AddComponent<AudioSource>();  // starts the audio system
    EXPECT_EQ(AudioListener::volume, 0.0f);
  }
}

TEST_F(AudioSourceTest, PlayClipAtPointObjectLivesExactlyAsLongAsItsClip) {
  // The handle turns false once the object is destroyed, so it can be tested after the clip ends,
  // when a plain pointer would dangle.
  Ref<GameObject> temp = AudioSource::PlayClipAtPoint(ConstantClip(12000, 0.5f), {3, 0, 0}, 0.5f)->gameObject();
  ASSERT_TRUE(temp);
  EXPECT_EQ(temp->transform()->position(), Vec3(3, 0, 0));
  Time::SetTimeScale(0.0f);  // a paused game: the sound still runs on real time
  Frames(14);  // 0.2333 s of a 0.25 s clip
  EXPECT_TRUE(temp);
  // The fifteenth frame reaches 15 * 800 = 12000 samples, the clip's whole length, and the object
  // goes in that same frame.
  Frames(1);
  EXPECT_FALSE(temp);
  EXPECT_EQ(SoundingFrames(out()), 12000);
  EXPECT_NEAR(out()[2 * 10], 0.25f, 1e-6);  // volume 0.5, no listener: unattenuated

  // A missing clip is reported, not a crash.
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
  EXPECT_TRUE(log->ContainsSubstring("PlayClipAtPoint: no clip"));
}

TEST_F(AudioSourceTest, DestroyedOrDisabledSourcesFallSilent) {
  AudioSource* a = Source(ConstantClip(48000, 0.1f), "A");
  AudioSource* b = Source(ConstantClip(48000, 0.1f), "B");
  // Looping rules out a clip that simply ran to its end as the reason for the silence checked
  // below.
  a->loop = b->loop = true;
  a->Play();
  b->Play();
  Frames(2);
  EXPECT_EQ(audio->mixer().activeVoices(), 2);
  Object::Destroy(a->gameObject());
  b->gameObject()->SetActive(false);
  Frames(1);  // destruction happens after this frame's mix
  const size_t mark = out().size();
  Frames(2);
  EXPECT_EQ(FirstSoundingFrame(out(), mark / 2), -1);
  EXPECT_EQ(audio->mixer().activeVoices(), 0);

  b->Play();  // inactive: refused, and said so
  EXPECT_FALSE(b->isPlaying());
  EXPECT_TRUE(log->Contains("AudioSource on 'B': cannot play while disabled or inactive"));

  // Re-activated, a playOnAwake source starts again.
  b->playOnAwake = true;
  b->gameObject()->SetActive(true);
  EXPECT_TRUE(b->isPlaying());
}

// With external drive on, engine frames leave the mixer where it is, and only Mix() advances it,
// by the number of frames asked for.
TEST_F(AudioSourceTest, ExternalDriveMixesOnlyWhenPulled) {
  AudioSource* s = Source(ConstantClip(4800, 0.5f));
  audio->SetExternalDrive(true);
  s->Play();
  Frames(5);
  EXPECT_EQ(audio->mixer().samplePosition(), 0);
  // Mix() counts stereo frames, so 256 of them need 512 values; index 511 is the right channel of
  // the last one.
  std::vector<int16_t> block(2 * 256);
  audio->Mix(block.data(), 256);
  EXPECT_EQ(audio->mixer().samplePosition(), 256);
  EXPECT_EQ(block[0], 16384);  // 0.5 * 32767 rounded
  EXPECT_EQ(block[511], 16384);
}

}  // namespace
}  // namespace sniper::test
