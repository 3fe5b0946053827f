#pragma once
// The mission controller of a gameplay scene. It picks the level chosen in
// the menu, places the player, opens the enemy waves, keeps the mission
// counters and decides completion and failure, which it hands to the in-game
// screens. Damage code lowers the counters and reports deaths here; the
// bullet-time coordinator holds and resumes the count-down.
//
// Delayed calls and routines it schedules on itself, by name:
//   "levelsCountDownTime", "CountLevelsTime"  the clock, once a second
//   "setLevelComplete" (1.5 s after the win), "setLevelFaild" (0.5 s after death)
//   "ActiveNextWave", "SpawEnemy", "LevelResult"   wave progress and the win decision
#include <vector>

#include "levels/InterfaceRef.h"
#include "levels/Level.h"
#include "levels/LevelUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/fps/FPSLevel.h"
#include "platform/fps/WeaponHolder.h"

namespace sniper {

class SmoothMouseLook;

class LevelsController : public Behaviour, public FPSLevel {
 public:
  // ---- configuration (set in the scene) ----
  Ref<GameObject> CrossHair;             // crosshair image, flashed red on hits
  bool deleteAllPrefs = false;           // erase the whole preference store at creation (testing only)
  std::vector<Ref<GameObject>> levels;   // one object with a Level per level index
  InterfaceRef<LevelUI> _UIController;   // the scene's in-game screens
  Ref<WeaponHolder> player;              // the player's weapon inventory
  Ref<SmoothMouseLook> MouseLook;        // the player's look component
  Ref<GameObject> ourPlayer;             // the player's object

  // ---- mission counters ----
  int levelsWave = 0;          // index of the current wave
  int wavesEnemy = 0;          // enemies still to kill in the active waves
  int levelsFriendly = 0;      // friendlies alive
  int levelsTime = 0;          // seconds left (time trial) or elapsed (free time)
  int levelsMin3StarTime = 0;  // clock value at which the third star goes
  int levelsMin2StarTime = 0;  // clock value from which one star remains
  int levelsStar = 3;          // stars the level would pay now
  int levelsBullet = 0;        // not used
  int levelsHeadshot = 0;      // head-shot kills so far
  int levelsReward = 0;        // cash per star
  Ref<Level> currentLevel;     // the active level; null when none could be chosen

  // ---- scene-wide state ----
  static inline Ref<LevelsController> instence;  // the scene's controller; null once it is gone
  static inline bool isGameOver = false;
  static inline bool isLevelComplete = false;

  // ---- lifecycle ----
  void Awake() override;     // set-up: level, counters, player pose, waves, look limits
  void OnEnable() override;  // clears isGameOver and isLevelComplete; the level in play from now
  void OnDisable() override;
  void Start() override;     // shows the briefing
  void OnDestroy() override;

  // ---- operations ----
  // Opens the current wave; a spawning level then opens the next ones every 4 s.
  void activeLevel();
  // One count-down tick (time-trial levels); schedules the next one.
  void levelsCountDownTime();
  // The next count-down tick 1 s from now (after bullet time).
  void InvokeLevelCountDownTime();
  // One count-up tick (free-time levels); schedules the next one.
  void CountLevelsTime();
  // Wave progress after every enemy death. Clearing the last wave decides the
  // level one frame later (LevelResult): won when the head-shot goal is met,
  // else the shortfall message.
  void checkIsLevelComplete();
  void LevelComplete();
  void setLevelComplete();
  // The player died (the first-person framework reports it to the level in play).
  void LevelFaild() override;
  void setLevelFaild();
  // Hides the start trigger when the level asks for it.
  void HidePlayerTrigger();
  // The head-shot banner, after each head-shot kill.
  void playerHeadShot();

  // ---- routines ----
  Routine ActiveNextWave();
  Routine SpawEnemy();
  Routine LevelResult();

  // The star rule shared by both clocks: the third star goes at the tick that
  // reads levelsMin3StarTime, only one remains from levelsMin2StarTime.
  void StarTest();

  // Number of waves of the current level (0 without one).
  int WaveCount() const;
  // The current level's clock mode; TimeTrial without a level.
  LevelMode CurrentMode() const;

  static void Reflect(TypeBuilder<LevelsController>& t);

 private:
  void ChooseLevel();
  void PlacePlayer(Level& level);
  void ApplyLookLimits(Level& level);
  // At most one pending tick per clock, so a restart never runs two chains.
  void ScheduleTick(const char* method);
  void ActivateWave(int index);
  LevelUI* Screens(const char* what) const;
};

}  // namespace sniper
