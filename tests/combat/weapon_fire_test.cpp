// Firing: the shot schedule on the audio clock and its game-time stand-in,
// slow motion, fire modes and the refill prompt.
#include <cmath>
#include <vector>

#include "tests/combat/weapon_fixture.h"

namespace sniper::test {
namespace {

class WeaponFireTest : public WeaponTest {
 protected:
  void Automatic(float rate = 0.097f) {
    weapon->fireRate = rate;
    weapon->bulletsPerClip = 100;
    weapon->bulletsToReload = 100;
    weapon->bulletsLeft = 100;
    weapon->ammo = 0;
    weapon->maxAmmo = 0;
  }
  // Holds fire for `seconds` and returns the scheduled time of every shot.
  std::vector<double> HoldFireFor(double seconds) {
    std::vector<double> shots;
    Hold("Fire");
    int left = weapon->bulletsLeft;
    const int frames = static_cast<int>(std::lround(seconds / frameStep));
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (weapon->bulletsLeft != left) {
        EXPECT_EQ(left - 1, weapon->bulletsLeft) << "more than one shot in one frame";
        left = weapon->bulletsLeft;
        shots.push_back(weapon->lastFireTime);
      }
    }
    Release("Fire");
    Frames(1);
    return shots;
  }
};

TEST_F(WeaponFireTest, AutomaticFireIsSpacedByFireRateOnTheAudioClock) {
  Automatic();
  ReadyGun();
  const std::vector<double> shots = HoldFireFor(1.0);
  // 60 frames of 1/60 s: about 1 / 0.097 shots, not one per frame.
  ASSERT_GE(shots.size(), 10u);
  ASSERT_LE(shots.size(), 12u);  // up to schedulingTime ahead
  bool offFrameGrid = false;
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_NEAR(shots[i] - shots[i - 1], double(weapon->fireRate), 1e-9) << "shot " << i;
    const double frames = shots[i] * 60.0;
    if (std::fabs(frames - std::round(frames)) > 1e-3) offFrameGrid = true;
  }
  EXPECT_TRUE(offFrameGrid) << "shot times follow the frame clock, not the schedule";
  EXPECT_FALSE(weapon->audioDisabled);
  // The two automatic-fire sources take turns, so no shot cuts off the last.
  EXPECT_NE(weapon->autoFireAsource1.Get(), weapon->autoFireAsource2.Get());
  EXPECT_TRUE(weapon->autoFireAsource1->isPlaying() || weapon->autoFireAsource2->isPlaying());
}

TEST_F(WeaponFireTest, FrozenAudioClockFallsBackToGameTimeAndRestartsTheScheduleOnce) {
  Automatic();
  ReadyGun();
  AudioListener::pause = true;  // the audio clock stands still
  Frames(150);                  // let the weapon sample the frozen clock
  const std::vector<double> shots = HoldFireFor(1.0);
  EXPECT_TRUE(weapon->audioDisabled);
  // Restarting the schedule on every call would fire on every frame.
  ASSERT_GE(shots.size(), 10u);
  ASSERT_LE(shots.size(), 12u);  // up to schedulingTime ahead
  // After the one restart the schedule runs on game time.
  EXPECT_NEAR(shots.front(), weapon->shootStartTime - 0.097 * (shots.size() - 1), 0.02);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.097, 1e-6);
}

TEST_F(WeaponFireTest, BackOnTheAudioClockAfterGameTimeTheWeaponKeepsFiring) {
  // Game time runs well ahead of an audio clock that was frozen for long:
  // the game-time schedule must not hold the weapon back once audio resumes.
  Automatic();
  ReadyGun();
  AudioListener::pause = true;
  Advance(10.0);
  HoldFireFor(0.5);
  ASSERT_TRUE(weapon->audioDisabled);
  AudioListener::pause = false;
  Frames(1);
  const std::vector<double> shots = HoldFireFor(0.5);
  EXPECT_FALSE(weapon->audioDisabled);
  EXPECT_GE(shots.size(), 4u);
}

TEST_F(WeaponFireTest, SlowMotionRefusesAShotUntilFireRateOfGameTimeHasPassed) {
  Automatic(0.1f);
  ReadyGun();
  Time::SetTimeScale(0.5f);
  Hold("Fire");
  std::vector<float> shotTimes;
  int left = weapon->bulletsLeft;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    if (weapon->bulletsLeft != left) {
      left = weapon->bulletsLeft;
      shotTimes.push_back(Time::time());
    }
  }
  // Two real seconds at half speed: one game second, so at most ten shots
  // although the audio-clock schedule would allow twenty.
  ASSERT_GE(shotTimes.size(), 5u);
  EXPECT_LE(shotTimes.size(), 10u);
  for (size_t i = 1; i < shotTimes.size(); ++i) EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 0.1f - 1e-4f);
}

TEST_F(WeaponFireTest, SemiAutomaticFiresOncePerPress) {
  Automatic(0.1f);
  weapon->semiAuto = true;
  ReadyGun();
  const int before = weapon->bulletsLeft;
  HoldFireFor(1.0);
  EXPECT_EQ(1, ShotsFrom(before));
  HoldFireFor(0.5);
  EXPECT_EQ(2, ShotsFrom(before));
}

TEST_F(WeaponFireTest, BurstContinuesAfterReleaseAndAHeldButtonStartsNoSecondBurst) {
  Automatic(0.1f);
  weapon->burstFire = true;
  weapon->burstShots = 3;
  ReadyGun();
  const int before = weapon->bulletsLeft;
  // A tap of one frame still fires the whole burst.
  Hold("Fire");
  Frames(1);
  Release("Fire");
  Advance(1.0);
  EXPECT_EQ(3, ShotsFrom(before));
  // Held for two seconds: one burst only.
  HoldFireFor(2.0);
  EXPECT_EQ(6, ShotsFrom(before));
}

TEST_F(WeaponFireTest, RefusedShotsStillOfferTheRefillWhileTheReserveIsNotFull) {
  Automatic();
  weapon->ammo = 10;
  weapon->maxAmmo = 100;
  ReadyGun();
  weapon->startTime = Time::time() + 5;  // still being drawn: the readiness gate refuses
  const int before = weapon->bulletsLeft;
  HoldFireFor(0.2);
  EXPECT_EQ(0, ShotsFrom(before));
  EXPECT_TRUE(log->Contains("Fire2"));

  log->Clear();
  weapon->ammo = weapon->maxAmmo;
  HoldFireFor(0.2);
  EXPECT_FALSE(log->Contains("Fire2"));
}

TEST_F(WeaponFireTest, SprintingLowersTheGunAndFiringWaitsForTheRecoveryAfterIt) {
  Automatic();
  ReadyGun();
  walker->SetEnabled(false);  // the test sets the movement state
  ASSERT_TRUE(walker->grounded);
  walker->sprintActive = true;
  walker->moving = true;
  walker->inputY = 1;
  Frames(2);
  EXPECT_FALSE(weapon->canShoot);
  walker->sprintActive = false;
  walker->moving = false;
  walker->inputY = 0;
  Frames(1);
  EXPECT_TRUE(weapon->canShoot);
  EXPECT_NEAR(weapon->recoveryTime, Time::time(), 1e-4);
  const int before = weapon->bulletsLeft;
  HoldFireFor(0.3);  // inside the 0.4 s recovery
  EXPECT_EQ(0, ShotsFrom(before));
  HoldFireFor(0.3);
  EXPECT_GT(ShotsFrom(before), 0);
}

}  // namespace
}  // namespace sniper::test
