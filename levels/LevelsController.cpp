/*
 * Runs one mission of a scene: picks the level, sets up the player and its waves, keeps the clock
 * and stars, and decides the win or loss. Awake copies the chosen level's settings into the
 * controller's own fields, which the later methods count up or down. The clock reschedules itself
 * by method name tick by tick, while kills lead through checkIsLevelComplete to the next wave or
 * the result. The flags isGameOver and isLevelComplete are static and stop both clocks once either
 * is set.
 */
#include "levels/LevelsController.h"

#include "levels/BulletTime.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/SmoothMouseLook.h"
#include "platform/store/PlayerPrefs.h"
#include "save/PrefsManager.h"

namespace sniper {

namespace {
constexpr float kTickSeconds = 1.0f;        // one clock tick
constexpr float kCompleteDelay = 1.5f;      // win to complete screen
constexpr float kFailDelay = 0.5f;          // death to game-over screen
constexpr float kSpawnInterval = 4.0f;      // between waves of a spawning level
}  // namespace

// ---- set-up ---------------------------------------------------------------

void LevelsController::Awake() {
  instence = this;
  // Wiped before ChooseLevel, because that reads the stored CurrentLevel.
  if (deleteAllPrefs) PlayerPrefs::DeleteAll();

  ChooseLevel();
  Level* level = currentLevel.Get();
  if (!level) return;

  levelsWave = 0;
  levelsStar = 3;
  // Only the first wave is counted here; later waves bring their own counts when they open. A
  // level without waves starts at 0.
  wavesEnemy = level->levelsWave.empty() ? 0 : level->levelsWave[0].levelsEnemy;
  for (const Level::Wave& w : level->levelsWave) levelsFriendly += w.levelsFriendly;

  levelsTime = level->GetlevelTime();
  levelsMin3StarTime = level->Gettime3Star();
  levelsMin2StarTime = level->Gettime2Star();
  levelsReward = level->cashFor1Star;

  PlacePlayer(*level);

  // Every wave is hidden first, so that whatever the scene left active cannot fight before its
  // turn. Only a traditional level opens wave 0 at once; otherwise it waits for activeLevel.
  for (const Level::Wave& w : level->levelsWave)
    if (GameObject* parent = w.waveParent.Get()) parent->SetActive(false);
  if (level->isTraditionalLevel) ActivateWave(0);

  ApplyLookLimits(*level);
}

// "CurrentLevel" outside the level list (edited save data, or a next-level
// step past the last level of the group) plays level 0 of the group rather
// than no level at all; the stored value is left as it is.
void LevelsController::ChooseLevel() {
  // Cleared first, so each early return below leaves no level, which the other methods test for
  // before they act.
  currentLevel = nullptr;
  const int stored = PrefsManager::getCurrentLevel();
  int n = stored;
  if (n < 0 || n >= static_cast<int>(levels.size())) {
    if (levels.empty()) {
      Log::Error(Str("LevelsController: no levels configured on '", name(), "'; the mission cannot start"));
      return;
    }
    Log::Error(Str("LevelsController: stored CurrentLevel ", stored, " is outside the ", levels.size(),
                   " levels of '", name(), "'; playing level 0"));
    n = 0;
  }
  GameObject* entry = levels[n].Get();
  if (!entry) {
    Log::Error(Str("LevelsController: levels[", n, "] of '", name(), "' is missing"));
    return;
  }
  entry->SetActive(true);
  Level* level = entry->GetComponent<Level>();
  if (!level) {
    Log::Error(Str("LevelsController: levels[", n, "] ('", entry->name(), "') has no Level component"));
    return;
  }
  // Problems are only logged; the level is still played.
  for (const std::string& problem : level->Validate())
    Log::Error(Str("LevelsController: level '", entry->Path(), "': ", problem));
  currentLevel = level;
}

void LevelsController::PlacePlayer(Level& level) {
  GameObject* playerObj = ourPlayer.Get();
  Transform* start = level.playerStartPosition.Get();
  if (!playerObj || !start) {
    Log::Warning(Str("LevelsController: ", !playerObj ? "ourPlayer" : "playerStartPosition",
                     " is not set; the player stays where it is"));
    return;
  }
  // The root turns (the whole rig faces the start direction), the player
  // object moves.
  playerObj->transform()->root()->SetRotation(start->rotation());
  // Moved after the turn, since rotating the root also swings a player object that sits away from
  // the root's pivot.
  playerObj->transform()->SetPosition(start->position());
}

void LevelsController::OnEnable() {
  // The flags are static and outlive the controller, so the end of one mission would otherwise
  // stop the clock of the next.
  isGameOver = false;
  isLevelComplete = false;
  FPSLevel::Register(this);
}

void LevelsController::OnDisable() { FPSLevel::Unregister(this); }

void LevelsController::Start() {
  Level* level = currentLevel.Get();
  if (!level) return;
  if (LevelUI* ui = Screens("showStartLevel")) ui->showStartLevel(level->LevelStartMessage);
}

void LevelsController::OnDestroy() {
  FPSLevel::Unregister(this);
  // Cleared only if it still points here, so a newer controller that has already taken over in its
  // Awake keeps its place.
  if (instence.Get() == this) instence = nullptr;
}

// ---- helpers ----------------------------------------------------------------

int LevelsController::WaveCount() const {
  const Level* level = currentLevel.Get();
  return level ? static_cast<int>(level->levelsWave.size()) : 0;
}

LevelMode LevelsController::CurrentMode() const {
  Level* level = currentLevel.Get();
  return level ? level->Getmode() : LevelMode::TimeTrial;
}

// Returns null after a warning when no UI is set, so callers must test the result; `what` only
// names the skipped step in the log.
LevelUI* LevelsController::Screens(const char* what) const {
  LevelUI* ui = _UIController.Get();
  if (!ui) Log::Warning(Str("LevelsController: _UIController is not set; ", what, " skipped"));
  return ui;
}

void LevelsController::ScheduleTick(const char* method) {
  // Drops a tick still pending under the same name, so restarting the clock never leaves two
  // chains running and time passing at double speed.
  CancelInvoke(method);
  Invoke(method, kTickSeconds);
}

void LevelsController::ActivateWave(int index) {
  Level* level = currentLevel.Get();
  if (!level || index < 0 || index >= static_cast<int>(level->levelsWave.size())) return;
  GameObject* parent = level->levelsWave[index].waveParent.Get();
  if (!parent) {
    Log::Warning(Str("LevelsController: wave ", index, " of '", level->name(), "' has no waveParent"));
    return;
  }
  parent->SetActive(true);
}

// Compares for equality, so each threshold takes effect on the one tick that lands on it; both
// clocks call this before changing the time. Counting down from 60 with thresholds 40 and 20,
// three stars become two on the tick at 40 and one on the tick at 20.
void LevelsController::StarTest() {
  if (levelsTime == levelsMin3StarTime)
    levelsStar -= 1;
  else if (levelsTime == levelsMin2StarTime)
    levelsStar = 1;
}

// ---- the clock ------------------------------------------------------------

void LevelsController::levelsCountDownTime() {
  if (levelsStar <= 0) {
    if (LevelUI* ui = Screens("GameOver")) ui->GameOver("Try Not To Hit Freindly");
    isGameOver = true;
    return;
  }
  if (levelsTime > 0) {
    if (!isLevelComplete && !isGameOver && !BulletTime::isBulletTime) {
      StarTest();
      levelsTime -= 1;
      ScheduleTick("levelsCountDownTime");
    }
    // Otherwise the chain ends here; the end of bullet time restarts it.
  }
  // Tested again after the decrement, so the tick that takes the time from 1 to 0 fails the level
  // in the same call. The tick it has just scheduled then finds isGameOver set and changes
  // nothing.
  if (levelsTime <= 0 && !isLevelComplete && !isGameOver) {
    if (LevelUI* ui = Screens("GameOver")) ui->GameOver("You Need To Be More Fast");
    isGameOver = true;
  }
}

void LevelsController::InvokeLevelCountDownTime() { ScheduleTick("levelsCountDownTime"); }

// The upward clock has no time limit: it can cost stars but never fails the level.
void LevelsController::CountLevelsTime() {
  if (isLevelComplete || isGameOver) return;
  StarTest();
  levelsTime += 1;
  ScheduleTick("CountLevelsTime");
}

// ---- waves and the win ------------------------------------------------------

void LevelsController::activeLevel() {
  Level* level = currentLevel.Get();
  if (!level) {
    Log::Warning("LevelsController: activeLevel without a level");
    return;
  }
  ActivateWave(levelsWave);
  if (level->isSpawningLevel) StartCoroutine("SpawEnemy", SpawEnemy());
}

// Expects the caller to have lowered wavesEnemy already. The index moves on at once, but the wave
// itself opens a frame later. With three waves, clearing the last makes levelsWave 3, equal to
// WaveCount, and starts the result; a further call makes it 4 and goes to ActiveNextWave, which
// opens nothing.
void LevelsController::checkIsLevelComplete() {
  if (wavesEnemy > 0) return;
  levelsWave += 1;
  Level* level = currentLevel.Get();
  if (!level) return;
  if (levelsWave == WaveCount())
    StartCoroutine("LevelResult", LevelResult());
  else
    StartCoroutine("ActiveNextWave", ActiveNextWave());
}

Routine LevelsController::LevelResult() {
  // Decided a frame after the last death: the damage code reports a kill
  // before it counts that kill's head shot, and the head shot that downs the
  // last enemy must count towards the goal.
  co_await WaitForSeconds(0.0f);
  Level* level = currentLevel.Get();
  if (!level) co_return;
  // Head shots still owed: a goal of 3 with 2 made gives 1 and ends on the game-over screen, while
  // 0 or less wins.
  const int d = level->headShotCount - levelsHeadshot;
  if (d <= 0) {
    LevelComplete();
  } else if (LevelUI* ui = Screens("GameOver")) {
    ui->GameOver("Take " + std::to_string(d) + " More Enemy With Headshot");
  }
}

Routine LevelsController::ActiveNextWave() {
  co_await WaitForSeconds(0.0f);
  // Deaths that keep coming after the last wave (enemies that do not count,
  // or more bodies than the wave declares) push the index past the end:
  // there is no wave to open then.
  if (levelsWave < 0 || levelsWave >= WaveCount()) co_return;
  ActivateWave(levelsWave);
  wavesEnemy = currentLevel->levelsWave[levelsWave].levelsEnemy;
}

Routine LevelsController::SpawEnemy() {
  // One routine for the whole run of waves: a new wave every 4 s until the
  // last one is out, whatever the kills.
  for (;;) {
    co_await WaitForSeconds(kSpawnInterval);
    // With three waves and levelsWave at 0, and no wave cleared meanwhile, wave 1 opens after 4 s
    // and wave 2 after 8 s; the pass at 12 s ends the routine.
    if (levelsWave >= WaveCount() - 1) co_return;
    levelsWave += 1;
    ActivateWave(levelsWave);
    // Added rather than assigned as in ActiveNextWave, because enemies of earlier waves may still
    // be alive: 2 left plus a wave of 3 makes 5 to kill.
    wavesEnemy += currentLevel->levelsWave[levelsWave].levelsEnemy;
  }
}

void LevelsController::LevelComplete() {
  // Set before the delay, so the clock cannot run out or cost a star while the complete screen is
  // pending.
  isLevelComplete = true;
  Invoke("setLevelComplete", kCompleteDelay);
}

void LevelsController::setLevelComplete() {
  if (LevelUI* ui = Screens("GameComplete")) ui->GameComplete();
}

void LevelsController::LevelFaild() {
  // Set at once for the same reason: the clock stops during the wait for the screen.
  isGameOver = true;
  Invoke("setLevelFaild", kFailDelay);
}

void LevelsController::setLevelFaild() {
  LevelUI* ui = Screens("GameOver");
  if (!ui) return;
  ui->GameOver("Next Time Be Ready");
  // Only this path offers to continue; running out of time, losing all stars or missing the
  // head-shot goal just shows GameOver.
  ui->OfferContinue();
}

void LevelsController::HidePlayerTrigger() {
  Level* level = currentLevel.Get();
  Transform* start = level ? level->playerStartPosition.Get() : nullptr;
  // A null level also makes start null, so the test of start must come first to keep
  // level->isHideTrigger from being reached without a level.
  if (!start || start->childCount() < 1 || !level->isHideTrigger) return;
  start->GetChild(0)->gameObject()->SetActive(false);
}

void LevelsController::playerHeadShot() {
  if (!Screens("PlayHeadShot")) return;
  // Started on the UI component, not on this controller, because the routine is looked up by name
  // there.
  _UIController.component()->StartCoroutine(LevelUI::kHeadShotRoutine);
}

void LevelsController::ApplyLookLimits(Level& level) {
  SmoothMouseLook* look = MouseLook.Get();
  if (!look) {
    Log::Warning("LevelsController: MouseLook is not set; the level's look limits are not applied");
    return;
  }
  look->minimumX = level.minimumX;
  look->maximumX = level.maximumX;
  look->minimumY = level.minimumY;
  look->maximumY = level.maximumY;
  // Sets the current angle as well as the limits, so the view begins at the level's startingY.
  look->rotationY = level.startingY;
}

// ---- registration -------------------------------------------------------------

void LevelsController::Reflect(TypeBuilder<LevelsController>& t) {
  // Invoke, CancelInvoke and StartCoroutine refer to methods by the strings registered below, so
  // renaming one means changing its string here and at every call.
  SNIPER_FIELDS(t, LevelsController,
                CrossHair, deleteAllPrefs, levels, _UIController, player, MouseLook, ourPlayer, levelsWave, wavesEnemy,
                levelsFriendly, levelsTime, levelsMin3StarTime, levelsMin2StarTime, levelsStar, levelsBullet,
                levelsHeadshot, levelsReward, currentLevel);
  t.StaticField("instence", &LevelsController::instence)
      .StaticField("isGameOver", &LevelsController::isGameOver)
      .StaticField("isLevelComplete", &LevelsController::isLevelComplete)
      .Method("activeLevel", &LevelsController::activeLevel)
      .Method("levelsCountDownTime", &LevelsController::levelsCountDownTime)
      .Method("InvokeLevelCountDownTime", &LevelsController::InvokeLevelCountDownTime)
      .Method("CountLevelsTime", &LevelsController::CountLevelsTime)
      .Method("checkIsLevelComplete", &LevelsController::checkIsLevelComplete)
      .Method("LevelComplete", &LevelsController::LevelComplete)
      .Method("setLevelComplete", &LevelsController::setLevelComplete)
      .Method("LevelFaild", &LevelsController::LevelFaild)
      .Method("setLevelFaild", &LevelsController::setLevelFaild)
      .Method("HidePlayerTrigger", &LevelsController::HidePlayerTrigger)
      .Method("playerHeadShot", &LevelsController::playerHeadShot)
      .Coroutine("ActiveNextWave", &LevelsController::ActiveNextWave)
      .Coroutine("LevelResult", &LevelsController::LevelResult)
      .Coroutine("SpawEnemy", &LevelsController::SpawEnemy);
}
SNIPER_COMPONENT(LevelsController)

}  // namespace sniper
