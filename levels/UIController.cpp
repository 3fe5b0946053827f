/*
 * Runs the in-game interface: it copies the level and player counters to the HUD, opens and closes
 * dialogs, and turns a win, a loss, a skip or a reward into saved progress, ad requests and scene
 * loads. Update refreshes the HUD, and LateUpdate then handles the dialog keys. No separate
 * variable says which dialog is open; that is read from the active state of the dialog objects.
 * OfferContinue starts a countdown that ends in GameOver2 unless a continue stops it first. The
 * time scale is global, so handlers that end a pause or leave the scene set it back to 1.
 */
#include "levels/UIController.h"

#include <algorithm>

#include "levels/Level.h"
#include "levels/LevelsController.h"
#include "levels/Loading.h"
#include "levels/LevelsOrientation.h"
#include "levels/MenuReturn.h"
#include "levels/ModeManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputName.h"
#include "platform/input/InputSystem.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSWeapon.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/store/PrefsTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "save/PrefsManager.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr float kSceneChangeDelay = 0.8f;    // seconds between a button and its scene load
constexpr float kHeadShotBannerTime = 0.5f;  // seconds the banner stays
constexpr float kStarsDelay = 0.5f;          // seconds before the stars of the complete screen light
constexpr float kAutoQualityNoticeTime = 2.0f;
constexpr int kTargetFrameRateFloor = 45;    // at or below this the game asks for kTargetFrameRate
constexpr int kTargetFrameRate = 60;
constexpr float kContinueHitPoints = 100.0f;
constexpr int kContinueTimeMin = 40;  // a continue gives a clock of 40..59 s
constexpr int kContinueTimeMax = 60;  // exclusive
constexpr const char* kMainScene = "Main";
constexpr const char* kContinueRoutine = "ContinuePopUpTimer";
constexpr int kContinueSeconds = 5;   // the continue offer's count

// Dialog keys: Enter, Space or the gamepad's A press the focused button,
// Escape or B go back, the direction keys move the focus.
const InputName kSubmit("Submit");
const InputName kCancel("Cancel");
const InputName kFocusLeft("Left");
const InputName kFocusRight("Right");

// Tests the whole parent chain, so a dialog that is active itself but sits under a hidden parent
// counts as closed.
bool Showing(const Ref<GameObject>& ref) {
  const GameObject* go = ref.Get();
  return go && go->activeInHierarchy();
}

// The buttons of a dialog that a key can press, in hierarchy order.
void CollectButtons(GameObject* go, std::vector<Button*>& out) {
  // A hidden object ends the descent, so nothing below it is collected. A button that is merely
  // disabled is left out, but its children are still visited.
  if (!go->activeInHierarchy()) return;
  if (Button* b = go->GetComponent<Button>(); b && b->enabled() && b->IsInteractable()) out.push_back(b);
  for (Transform* c = go->transform()->firstChild(); c; c = c->nextSibling()) CollectButtons(c->gameObject(), out);
}

int StoredMode() { return SaveKeys::ModeType().Get(); }

// Takes 1 as well as 2, although Awake rewrites a stored 1 to 2; 0 and other values give false.
bool Downloaded(int flag) { return flag == 1 || flag == 2; }

// The game draws as fast as it is allowed; the frame pacing is the target
// frame rate's job.
void TurnVSyncOff() {
  std::vector<QualityLevel> levels = QualitySettings::levels();
  bool changed = false;
  for (QualityLevel& l : levels) {
    if (l.vSyncCount != 0) {
      l.vSyncCount = 0;
      changed = true;
    }
  }
  // The edited copy is handed back as a whole, and only when some level had vsync on, so a second
  // scene does not set the levels again for nothing.
  if (changed) QualitySettings::SetLevels(std::move(levels));
}
}  // namespace

// ---- helpers ------------------------------------------------------------------

void UIController::ReportOnce(const std::string& what, const std::string& message) {
  // `what` is the key, not the message: once a key is reported, later messages under it are
  // dropped even if their text differs. The list belongs to this object, so the controller of the
  // next scene reports afresh.
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  Log::Warning(message);
}

void UIController::ReportMissing(const char* field) {
  // The field name is the key, so a reference that Update misses on every frame is logged once.
  ReportOnce(field, Str("UIController: ", field, " is not set on '", gameObject()->Path(), "'; its step is skipped"));
}

void UIController::Show(const Ref<GameObject>& ref, const char* field, bool value) {
  if (GameObject* go = ref.Get())
    go->SetActive(value);
  else
    ReportMissing(field);
}

void UIController::SetText(const Ref<Text>& ref, const char* field, const std::string& value) {
  if (Text* t = ref.Get()) {
    if (t->text != value) t->text = value;  // the HUD refreshes every frame; most frames nothing changed
  } else {
    ReportMissing(field);
  }
}

// Levels below 10 are padded to two digits: mode 1, level 7, won gives "Mode_1_LevelComplete_07",
// and level 12 lost gives "Mode_1_LevelFail_12".
std::string UIController::LevelEventName(int modeDigit, int level, bool won) {
  const char* result = won ? "_LevelComplete_" : "_LevelFail_";
  return Str("Mode_", modeDigit, result, level < 10 ? "0" : "", level);
}

void UIController::LogLevelEvent(bool won) {
  const std::string name = LevelEventName(StoredMode(), PrefsManager::getCurrentLevel(), won);
  if (AdService* ads = AdService::Instance()) {
    ads->LogEvent(name);
    // Returning here keeps the event from also going to analytics directly, so one result takes
    // one route.
    return;
  }
  Log::Info("UIController: no ad manager; level result sent to analytics directly");
  Analytics::LogEvent(name);
}

void UIController::ShowInterstitial() {
  if (AdService* ads = AdService::Instance())
    ads->ShowAds();
  else
    Log::Info("UIController: no ad manager; interstitial skipped");
}

void UIController::RequestRewarded(const std::string& kind, int amount) {
  AdService* ads = AdService::Instance();
  if (!ads) {
    Log::Warning("UIController: no ad manager; rewarded video \"" + kind + "\" not shown");
    return;
  }
  // The result is not looked at here. OnContinueWithAds needs it to decide about its countdown, so
  // it calls the service itself.
  ads->ShowRewardedAd(kind, amount);
}

bool UIController::DoubleCashWatched() const {
  ModeManager* mode = ModeManager::Instance();
  // A scene without a mode manager counts as not watched, so the home and replay buttons still ask
  // for an interstitial.
  return mode && mode->two2xWatched;
}

// The inventory records the weapon it equips on the player.
Behaviour* UIController::CurrentWeapon() const {
  FPSPlayer* p = player.Get();
  return p ? p->WeaponBehaviorComponent.Get() : nullptr;
}

// Yields pointers to the weapon's own counters rather than copies, which lets AmmoRefill write
// through them. All three are non-null when it returns true; after false some may be set and
// others null, so callers must test the result. `weapon` must not be null, as the failure report
// reads its object.
bool UIController::WeaponAmmo(Behaviour* weapon, int*& bulletsLeft, int*& ammo, int*& maxAmmo) {
  // The weapon is a combat component; its counters come through the
  // framework's weapon interface.
  if (FPSWeapon* w = FPSWeapon::Of(weapon)) {
    const FPSWeaponAmmo counters = w->Ammunition();
    bulletsLeft = counters.bulletsLeft;
    ammo = counters.ammo;
    maxAmmo = counters.maxAmmo;
    if (bulletsLeft && ammo && maxAmmo) return true;
  }
  ReportOnce("weapon ammunition", Str("UIController: the current weapon '", weapon->gameObject()->Path(), "' (",
                                      weapon->TypeName(), ") is not a weapon with ammunition; "
                                      "its ammunition is not shown or refilled"));
  return false;
}

void UIController::LoadThroughOverlay(const std::string& scene, float delay) {
  GameObject* overlayObj = loading.Get();
  Loading* overlay = overlayObj ? overlayObj->GetComponent<Loading>() : nullptr;
  // Without an overlay the scene is loaded at once and `delay` has no effect.
  if (!overlay) {
    Log::Warning("UIController: no loading overlay (loading); loading '" + scene + "' directly");
    SceneManager::Instance().LoadScene(scene);
    return;
  }
  overlay->LoadLevel(scene, delay);
}

// ---- lifecycle ------------------------------------------------------------------

void UIController::Awake() {
  if (GameObject* refill = RefillButton.Get()) refill->SetActive(false);
  if (GameObject* env = Environment.Get()) Instantiate(env);
  // The previous scene may have been left paused or slowed, and the scale is shared by all scenes.
  Time::SetTimeScale(1.0f);
  instence = this;
  InGameRewards::Register(this);
  TurnVSyncOff();
  // The older "downloaded" value becomes the current one.
  if (SaveKeys::AssetDownloaded().Get() == 1) SaveKeys::AssetDownloaded().Set(2);
}

void UIController::OnDestroy() {
  // Another controller may have taken the static reference in its own Awake; it must not be
  // cleared then.
  if (instence.Get() == this) instence = nullptr;
  InGameRewards::Unregister(this);
}

// ---- dialogs and their keys -------------------------------------------------------

bool UIController::DialogOpen() const {
  // The loading overlay counts as a dialog here, which also frees the cursor, but TopDialog does
  // not return it. That is why HandleDialogKeys tests `loading` separately before it pauses.
  GameObject* overlay = loading.Get();
  return Showing(levelsStartDialog) || Showing(pauseDialog) || Showing(controlsDialog) ||
         Showing(settingsDialog) || Showing(levelCompleteDialog) ||
         Showing(gameOverDialog) || Showing(COntinuePopUp) || (overlay && overlay->activeInHierarchy());
}

bool UIController::AnyDialogOpen() {
  const UIController* ui = instence.Get();
  return ui && ui->isActiveAndEnabled() && ui->DialogOpen();
}

GameObject* UIController::TopDialog() const {
  // The order is the priority for keys. The continue offer lies over the game-over screen, so with
  // both showing the keys go to the offer.
  for (const Ref<GameObject>* d :
       {&COntinuePopUp, &controlsDialog, &settingsDialog, &pauseDialog, &gameOverDialog, &levelCompleteDialog, &levelsStartDialog})
    if (Showing(*d)) return d->Get();
  return nullptr;
}

void UIController::OnPauseKey() { pauseKey_ = true; }

void UIController::LateUpdate() {
  // Keys come first, so a dialog opened by the Pause key in this frame also releases the cursor in
  // this frame.
  HandleDialogKeys();
  // A dialog is worked with the pointer: the mouse stops looking.
  if (DialogOpen() && Screen::cursorLocked()) Screen::SetCursorLocked(false);
}

// After every frame tick, so the Pause key (reported by the input record's
// tick) and Escape (bound to both Pause and Cancel) make one decision.
void UIController::HandleDialogKeys() {
  // Read and cleared before any return, so a press that the current dialog ignores is not kept and
  // acted on in a later frame.
  const bool pauseKey = pauseKey_;
  pauseKey_ = false;
  InputSystem& input = InputSystem::Get();
  const bool submit = input.GetButtonDown(kSubmit);
  const bool cancel = input.GetButtonDown(kCancel);
  GameObject* top = TopDialog();
  if (!top) {
    if (pauseKey && !Showing(loading)) OnCLickPause();
    return;
  }
  if (top == controlsDialog.Get() && (pauseKey || cancel)) {
    OnCLickControlsBack();
    return;
  }
  if (top == settingsDialog.Get() && (pauseKey || cancel)) {
    OnCLickSettingsBack();
    return;
  }
  if (top == pauseDialog.Get() && (pauseKey || cancel)) {
    OnCLickUnPause();
    return;
  }
  // The Pause key alone does not decline the offer. The game-over, level-complete and briefing
  // dialogs have no way back at all; for them both keys fall through to the focus handling below.
  if (top == COntinuePopUp.Get() && cancel) {
    OnNoThanksButton();
    return;
  }
  std::vector<Button*> buttons;
  CollectButtons(top, buttons);
  if (buttons.empty()) return;
  // The focus is stored in the buttons themselves. When none is selected the first one becomes it,
  // and a direction key in the same frame already moves on from there, so Right in a freshly
  // opened dialog selects the second button.
  auto focused = std::find_if(buttons.begin(), buttons.end(), [](Button* b) { return b->selected; });
  if (focused == buttons.end()) {
    focused = buttons.begin();
    (*focused)->selected = true;
  }
  const int step = input.GetButtonDown(kFocusRight) ? 1 : (input.GetButtonDown(kFocusLeft) ? -1 : 0);
  if (step != 0) {
    const int n = static_cast<int>(buttons.size());
    // Wraps at both ends. In C++ -1 % 3 is -1, so n is added before the second remainder: with
    // three buttons, Left from index 0 gives (-1 + 3) % 3 = 2, and Right from index 2 gives 0.
    const int next = ((static_cast<int>(focused - buttons.begin()) + step) % n + n) % n;
    (*focused)->selected = false;
    focused = buttons.begin() + next;
    (*focused)->selected = true;
  }
  // Done last, because the handler may close this dialog or open another, and the list was built
  // for the present one.
  if (submit) (*focused)->Press();
}

void UIController::Update() {
  // Checked each frame, so a lower target set elsewhere lasts only until the next Update: 30 or 45
  // becomes 60, while 46 is left alone.
  if (Application::targetFrameRate() <= kTargetFrameRateFloor) Application::SetTargetFrameRate(kTargetFrameRate);

  if (LevelsController* lc = _levelController.Get()) {
    SetText(hudEnemyText, "hudEnemyText", std::to_string(lc->wavesEnemy));
    SetText(hudTimeText, "hudTimeText", std::to_string(lc->levelsTime));
  } else {
    ReportMissing("_levelController");
  }

  if (FPSPlayer* p = player.Get()) {
    // The fraction is cut off, so 0.6 hit points show as 0. Overkill shows as 0 too: -12.5 becomes
    // -12 and is then replaced.
    const int hp = static_cast<int>(p->hitPoints);
    SetText(playerHealthText, "playerHealthText", hp < 0 ? std::string("0") : std::to_string(hp));
  } else {
    ReportMissing("player");
  }

  int *bulletsLeft = nullptr, *ammo = nullptr, *maxAmmo = nullptr;
  // With no weapon, or one without counters, the ammunition text keeps its last content.
  if (Behaviour* weapon = CurrentWeapon(); weapon && WeaponAmmo(weapon, bulletsLeft, ammo, maxAmmo))
    SetText(ammoText, "ammoText", std::to_string(*bulletsLeft) + "/" + std::to_string(*ammo));
}

// ---- briefing, pause, banner -------------------------------------------------------

// Nothing may hurt the player while he reads the briefing, in a level whose
// first wave is out from the start too: he is invulnerable until START.
void UIController::showStartLevel(const std::string& message) {
  SetText(startLevelText, "startLevelText", message);
  Show(levelsStartDialog, "levelsStartDialog", true);
  if (FPSPlayer* p = player.Get()) p->invulnerable = true;
  else ReportMissing("player");
}

void UIController::OnCLickLevelStart() {
  Show(levelsStartDialog, "levelsStartDialog", false);
  // Lifted before the checks below, so a missing level controller or level does not leave the
  // player invulnerable.
  if (FPSPlayer* p = player.Get()) p->invulnerable = false;
  LevelsController* lc = _levelController.Get();
  if (!lc) {
    ReportMissing("_levelController");
    return;
  }
  lc->HidePlayerTrigger();
  if (!lc->currentLevel.Get()) {
    Log::Warning("UIController: the level controller has no level; the clock is not started");
    return;
  }
  if (lc->CurrentMode() == LevelMode::FreeTime)
    lc->CountLevelsTime();
  else
    lc->levelsCountDownTime();
}

Routine UIController::PlayHeadShot() {
  Show(HeadShot, "HeadShot", true);
  if (headShotClip) {
    if (AudioSource* source = GetComponent<AudioSource>())
      source->PlayOneShot(headShotClip);
    else
      ReportMissing("AudioSource (for headShotClip)");
  }
  co_await WaitForSeconds(kHeadShotBannerTime);
  Show(HeadShot, "HeadShot", false);
}

void UIController::OnCLickPause() {
  Show(pauseDialog, "pauseDialog", true);
  // The controls and settings handlers do not touch the scale, so the game stays paused while the
  // player moves between those dialogs.
  Time::SetTimeScale(0.0f);
}

void UIController::OnCLickUnPause() {
  Time::SetTimeScale(1.0f);
  Show(pauseDialog, "pauseDialog", false);
  // Both sub-dialogs are closed as well, so play can resume from any of the three. An unset one is
  // passed over without a report.
  if (controlsDialog.Get()) controlsDialog->SetActive(false);
  if (settingsDialog.Get()) settingsDialog->SetActive(false);
}

void UIController::OnCLickControls() {
  Show(controlsDialog, "controlsDialog", true);
  if (pauseDialog.Get()) pauseDialog->SetActive(false);
}

void UIController::OnCLickControlsBack() {
  Show(controlsDialog, "controlsDialog", false);
  // The scale is still 0 at this point; going back leads to the pause dialog, not into the game.
  Show(pauseDialog, "pauseDialog", true);
}

void UIController::OnCLickSettings() {
  Show(settingsDialog, "settingsDialog", true);
  if (pauseDialog.Get()) pauseDialog->SetActive(false);
}

void UIController::OnCLickSettingsBack() {
  Show(settingsDialog, "settingsDialog", false);
  Show(pauseDialog, "pauseDialog", true);
}

// ---- level complete ------------------------------------------------------------------

void UIController::GameComplete() { StartCoroutine("LevelComplete", LevelComplete()); }

Routine UIController::LevelComplete() {
  LogLevelEvent(true);
  // Cleared before the level check, so a win ends the run of failures even when there is no level
  // to pay for.
  SaveKeys::GameOverTimer().Set(0);
  Show(RefillButton, "RefillButton", false);
  Show(levelCompleteDialog, "levelCompleteDialog", true);

  LevelsController* lc = _levelController.Get();
  Level* level = lc ? lc->currentLevel.Get() : nullptr;
  if (!level) {
    Log::Error("UIController: level complete without a level controller and level; nothing paid or stored");
    co_return;
  }
  const int n = PrefsManager::getCurrentLevel();
  const int m = StoredMode();
  // Read once, so the payout, the stored stars and the stars lit after the wait agree even if the
  // controller's value changes in between.
  const int starsWon = lc->levelsStar;

  // The level reward is multiplied by the stars, while the bonuses are not. A reward of 100 with 3
  // stars, 2 head shots at 20 and 1 friendly at 50 gives 300 + 40 + 50 = 390; with 0 stars only
  // the 90 of bonuses remain.
  const int cash = lc->levelsReward * starsWon + lc->levelsHeadshot * level->rewardFor1HeadShot +
                   level->rewardFor1SavedFriendly * lc->levelsFriendly;
  {
    // One commit for the whole win: a crash in the middle must not leave the
    // cash paid and the next level locked (a replay would pay again).
    PrefsTransaction payout;
    PrefsManager::setTotalCash(cash);
    PrefsManager::setLevelCompleteStatus(n, m, PrefsManager::completed);
    SaveKeys::GameStar(n, m).Set(starsWon);
    if (lc->levelsTime < PrefsManager::getLevelBestTime(n)) PrefsManager::setLevelBestTime(n, lc->levelsTime);
    // SaturatingAdd keeps the number of the next level from overflowing. The status is written
    // only when the level is not unlocked yet, so a replay adds no needless write.
    if (PrefsManager::getCurrentLevelStatus(SaturatingAdd(n, 1), m) != PrefsManager::unLocked)
      PrefsManager::setCurrentLevelStatus(SaturatingAdd(n, 1), m, PrefsManager::unLocked);
    // Keeps the best result, whereas GameStar above takes the latest: a 2-star replay of a 3-star
    // level stores 2 there and leaves 3 here.
    if (PrefsManager::getLevelsStars(n) < starsWon) PrefsManager::setLevelsStars(n, starsWon);
  }

  // In FreeTime the clock value is itself the time used. Otherwise the clock holds what is left,
  // and timeUsedBeforeVideo carries what continues added to it. With a limit of 60, a continue
  // that raised the clock from 5 to 45 (40 added) and a win at 20, this gives 60 + 40 - 20 = 80:
  // 55 seconds before the continue and 25 after.
  const int usedTime = level->Getmode() == LevelMode::FreeTime
                           ? lc->levelsTime
                           : level->GetlevelTime() + timeUsedBeforeVideo - lc->levelsTime;
  SetText(usedTimeText, "usedTimeText", Str(usedTime, " sec"));
  SetText(headshotText, "headshotText", std::to_string(lc->levelsHeadshot));
  SetText(CashText, "CashText", std::to_string(cash));
  // Kept for the double-cash offer: ShowRewarded sends it and RewardedAdCompleted shows twice its
  // value.
  totalCash = cash;

  co_await WaitForSeconds(kStarsDelay);
  // Limits the count to the star objects there are: 5 stars with three objects light three, and a
  // negative count or an empty list lights none.
  const int lit = std::clamp(starsWon, 0, static_cast<int>(stars.size()));
  for (int i = 0; i < lit; ++i)
    if (GameObject* star = stars[static_cast<size_t>(i)].Get()) star->SetActive(true);
  Show(starsParentObject, "starsParentObject", true);
}

// ---- game over and the continue offer ---------------------------------------------------

void UIController::GameOver(const std::string& message) {
  LogLevelEvent(false);
  // The count is stored, so it carries over when the level is reloaded. It saturates instead of
  // overflowing to a negative number, which would withdraw the skip offer.
  const int failures = SaturatingAdd(SaveKeys::GameOverTimer().Get(), 1);
  SaveKeys::GameOverTimer().Set(failures);
  SetText(gameOverMessage, "gameOverMessage", message);
  Show(gameOverDialog, "gameOverDialog", true);
  Show(RefillButton, "RefillButton", false);
  // The skip offer from the second failure since the last win or skip.
  if (failures > 1) Show(SkipLevelButton, "SkipLevelButton", true);
}

// Shows the game-over screen again after the offer. Unlike GameOver it neither raises the failure
// count nor touches the message or the skip button, so what GameOver set there stays.
void UIController::GameOver2() {
  LogLevelEvent(false);
  Show(COntinuePopUp, "COntinuePopUp", false);
  Show(gameOverDialog, "gameOverDialog", true);
  Show(RefillButton, "RefillButton", false);
}

Routine UIController::ContinuePopUpTimer() {
  // From 5 the text shows 5, 4, 3, 2 and 1 for a second each, and GameOver2 follows at 0. The
  // count lives in the member, not in the coroutine, so a routine that is stopped and started
  // again goes on from the number it had reached.
  for (;;) {
    SetText(playerHealthText, "playerHealthText", std::string("0"));
    if (ContinueTimerValue <= 0) break;
    SetText(ContinueText, "ContinueText", std::to_string(ContinueTimerValue));
    co_await WaitForSeconds(1.0f);
    ContinueTimerValue -= 1;
  }
  // An offer that runs out counts as used, so OfferContinue will not open it again on this
  // controller.
  IsContinued = true;
  GameOver2();
}

// Offered once a level, over the game-over screen of a death.
void UIController::OfferContinue() {
  if (IsContinued) return;
  // Without the popup the countdown must not start: it would run unseen and still end in
  // GameOver2.
  if (!COntinuePopUp.Get()) {
    ReportMissing("COntinuePopUp");
    return;
  }
  ContinueTimerValue = kContinueSeconds;
  Show(COntinuePopUp, "COntinuePopUp", true);
  StartCoroutine(kContinueRoutine, ContinuePopUpTimer());
}

// The player plays on from where he fell: besides the hit points and a new
// clock, the level is no longer over, the game-over screen under the offer
// closes and the clock runs again (otherwise the player would stand revived
// in a level that has ended, with the clock stopped).
void UIController::OnContinueWithAds() {
  // The count stops while the video plays; it goes on when no video could be shown.
  StopCoroutine(kContinueRoutine);
  AdService* ads = AdService::Instance();
  if (ads && ads->ShowRewardedAd("continue", 0)) return;
  if (!ads) Log::Warning("UIController: no ad manager; rewarded video \"continue\" not shown");
  // The count is not reset, so an offer stopped at 3 resumes at 3. The test keeps it from
  // restarting if the popup was closed or the continue was taken during the ad call.
  if (Showing(COntinuePopUp) && !IsContinued) StartCoroutine(kContinueRoutine, ContinuePopUpTimer());
}

void UIController::OnContinueButton() {
  IsContinued = true;
  // Stopped before the popup closes; a countdown left running would bring the game-over screen
  // back over the revived player.
  StopCoroutine(kContinueRoutine);
  Show(COntinuePopUp, "COntinuePopUp", false);
  if (FPSPlayer* p = player.Get()) {
    p->hitPoints = kContinueHitPoints;
    p->invulnerable = false;
    p->dead = false;
  } else {
    ReportMissing("player");
  }
  Time::SetTimeScale(1.0f);
  LevelsController* lc = _levelController.Get();
  if (!lc) {
    ReportMissing("_levelController");
    return;
  }
  // Taken before the clock is overwritten, for the sum below: with 5 seconds left and a draw of
  // 45, timeUsedBeforeVideo grows by 40.
  const int before = lc->levelsTime;
  lc->levelsTime = Random::Range(kContinueTimeMin, kContinueTimeMax);
  // If the level has not ended, only the clock value changes; starting the clock is left to the
  // case where it had ended.
  if (!LevelsController::isGameOver) return;
  Show(gameOverDialog, "gameOverDialog", false);
  LevelsController::isGameOver = false;
  Level* level = lc->currentLevel.Get();
  if (!level) return;
  if (level->Getmode() == LevelMode::FreeTime) {
    lc->CountLevelsTime();
  } else {
    // The complete screen counts the seconds of every run of the clock.
    timeUsedBeforeVideo += lc->levelsTime - before;
    lc->levelsCountDownTime();
  }
}

void UIController::OnNoThanksButton() { GameOver2(); }

void UIController::OnVideoComplete() {
  Show(gameOverDialog, "gameOverDialog", false);
  LevelsController::isGameOver = false;
  LevelsController* lc = _levelController.Get();
  Level* level = lc ? lc->currentLevel.Get() : nullptr;
  if (!level) {
    Log::Warning("UIController: continue without a level controller and level; the clock is not restarted");
    return;
  }
  // LevelComplete multiplies the level reward by the stars, so 0 stars would make that part of the
  // payout nothing.
  if (lc->levelsStar <= 0) lc->levelsStar = 1;
  if (level->Getmode() == LevelMode::FreeTime) {
    lc->CountLevelsTime();
    return;
  }
  // Summed, so the complete screen counts every run of the clock when the
  // player continues more than once.
  timeUsedBeforeVideo += level->GetlevelTime() - lc->levelsTime;
  // Must follow the sum above, which still needs the old remaining time. With a limit of 60 and 0
  // left, 60 is added and the clock is full again; a win at 20 then counts 60 + 60 - 20 = 100
  // seconds.
  lc->levelsTime = level->GetlevelTime();
  lc->levelsCountDownTime();
}

// ---- leaving the scene ----------------------------------------------------------------

void UIController::OnCLickNextLevel() {
  const int m = StoredMode();
  // These flags are static and so outlive this scene. A stored mode other than 0 or 1 leaves both
  // as they were.
  if (m == 0) {
    MenuReturn::isNextSniper = true;
    MenuReturn::isNextAssult = false;
  } else if (m == 1) {
    MenuReturn::isNextSniper = false;
    MenuReturn::isNextAssult = true;
  }

  std::string scene = menuSceneName;
  if (isCheck) {
    const int next = SaturatingAdd(PrefsManager::getCurrentLevel(), 1);
    // Stored before the scene is chosen, so the level has advanced even when the lookup below
    // falls back to Main. With isCheck off it does not advance.
    PrefsManager::setCurrentLevel(next);
    scene = kMainScene;
    if (SaveKeys::AssetDownloaded().Get() == 2) {
      LevelsOrientation* scenes = GetComponent<LevelsOrientation>();
      if (!scenes) {
        Log::Warning("UIController: no LevelsOrientation on '" + gameObject()->Path() + "'; returning to Main");
      } else if (next < 0 || next >= static_cast<int>(scenes->SceneName.size()) ||
                 scenes->SceneName[static_cast<size_t>(next)].empty()) {
        Log::Warning(Str("UIController: LevelsOrientation has no scene for level ", next, "; returning to Main"));
      } else {
        // The list is indexed by the level number itself: after level 3 the entry used is
        // SceneName[4], so the list needs at least five entries for that step.
        scene = scenes->SceneName[static_cast<size_t>(next)];
      }
    }
  }
  LoadThroughOverlay(scene, kSceneChangeDelay);
  ShowInterstitial();
  Time::SetTimeScale(1.0f);
}

void UIController::OnCLickHome() {
  Time::SetTimeScale(1.0f);
  Show(pauseDialog, "pauseDialog", false);
  const bool toMenuScene = !isCheck || SaveKeys::AssetDownloaded().Get() == 0;
  LoadThroughOverlay(toMenuScene ? menuSceneName : std::string(kMainScene), kSceneChangeDelay);
  if (!DoubleCashWatched()) ShowInterstitial();
}

void UIController::OnCLickReplay() {
  Time::SetTimeScale(1.0f);
  // Reloads the active scene by name and leaves the stored current level alone, so the same level
  // starts again.
  LoadThroughOverlay(SceneManager::Instance().GetActiveScene().name, kSceneChangeDelay);
  if (!DoubleCashWatched()) ShowInterstitial();
}

void UIController::OnSkipLevelWithAds() { RequestRewarded("SkipLevel", 0); }

void UIController::OnSkipLevel() {
  PrefsTransaction skip;
  SaveKeys::GameOverTimer().Set(0);
  const int n = PrefsManager::getCurrentLevel();
  const int m = StoredMode();
  // A skip marks the level completed and unlocks the next one, but pays no cash and records no
  // stars or best time.
  PrefsManager::setLevelCompleteStatus(n, m, PrefsManager::completed);
  if (PrefsManager::getCurrentLevelStatus(SaturatingAdd(n, 1), m) != PrefsManager::unLocked)
    PrefsManager::setCurrentLevelStatus(SaturatingAdd(n, 1), m, PrefsManager::unLocked);
  // Committed explicitly, before the scene change is requested below, rather than when `skip` goes
  // out of scope at the end of the function.
  skip.Commit();
  Show(SkipLevelButton, "SkipLevelButton", false);
  OnCLickHomefromSkip();
}

void UIController::OnCLickHomefromSkip() {
  Time::SetTimeScale(1.0f);
  Show(pauseDialog, "pauseDialog", false);
  // With isCheck off only the time scale and the pause dialog are dealt with, and the scene stays.
  if (!isCheck) return;
  const std::string scene = Downloaded(SaveKeys::AssetDownloaded().Get()) ? std::string(kMainScene) : menuSceneName;
  GameObject* overlayObj = loading.Get();
  // Shown by hand, because the load is started here and not through the overlay's own LoadLevel.
  // The load goes ahead even without an overlay.
  if (overlayObj) overlayObj->SetActive(true);
  else ReportMissing("loading");
  std::shared_ptr<AsyncOperation> op = SceneManager::Instance().LoadSceneAsync(scene);
  // The overlay shows this load's progress as it does its own.
  if (Loading* overlay = overlayObj ? overlayObj->GetComponent<Loading>() : nullptr) overlay->a = op;
}

// ---- rewarded offers and their rewards ---------------------------------------------------

void UIController::AmmoRefillWithAds() { RequestRewarded("Refill", 0); }

void UIController::AmmoRefill() {
  Behaviour* weapon = CurrentWeapon();
  if (!weapon) {
    Log::Warning("UIController: the player has no current weapon; ammunition not refilled");
    return;
  }
  int *bulletsLeft = nullptr, *ammo = nullptr, *maxAmmo = nullptr;
  // Only the reserve is filled; the rounds in the weapon stay. A display of 5/12 with a maximum of
  // 90 becomes 5/90.
  if (WeaponAmmo(weapon, bulletsLeft, ammo, maxAmmo)) *ammo = *maxAmmo;
}

void UIController::ShowRewarded() { RequestRewarded("cash2x", totalCash); }

void UIController::RewardedAdCompleted() {
  if (Button* b = rewardedAdBtn.Get())
    b->interactable = false;
  else
    ReportMissing("rewardedAdBtn");
  Show(AdCompleted, "AdCompleted", true);
  // Changes only the displayed number: totalCash keeps the single amount and nothing is saved
  // here. A level that earned 390 now shows 780.
  SetText(CashText, "CashText", std::to_string(totalCash * 2));
}

void UIController::AdsNotAvailable() { Show(AdFailed, "AdFailed", true); }

// ---- automatic quality notice ----------------------------------------------------------

void UIController::DisableAutoGraphicMsg() { StartCoroutine("HideAutoGraphicMsg", HideAutoGraphicMsg()); }

Routine UIController::HideAutoGraphicMsg() {
  Text* notice = autoQualitySettingMSG.Get();
  if (!notice) {
    ReportMissing("autoQualitySettingMSG");
    co_return;
  }
  // Shown for the two seconds even when the quality changer did not show it.
  notice->gameObject()->SetActive(true);
  co_await WaitForSeconds(kAutoQualityNoticeTime);
  // Fetched again, because the label may have been destroyed during the wait and the earlier
  // pointer would then dangle.
  if (Text* still = autoQualitySettingMSG.Get()) still->gameObject()->SetActive(false);
}

// ---- registration ------------------------------------------------------------------------

void UIController::Reflect(TypeBuilder<UIController>& t) {
  SNIPER_FIELDS(t, UIController,
                Environment, pauseDialog, controlsDialog, settingsDialog, playerHealthText, ammoText, hudEnemyText,
                hudTimeText, startLevelText, levelsStartDialog, gameOverMessage, gameOverDialog, COntinuePopUp,
                ContinueText, ContinueTimerValue, IsContinued, levelCompleteDialog, CashText, headshotText,
                usedTimeText, starsParentObject, stars, loading, _levelController, player, playerWeapon,
                timeUsedBeforeVideo, HeadShot, headShotClip, autoQualitySettingMSG, AdCompleted, AdFailed,
                rewardedAdBtn, isCheck, menuSceneName, SkipLevelButton, RefillButton, totalCash);
  // Lookups by name, such as CallMethod, find these handlers through the strings, so the odd
  // spellings must stay even if a method is renamed in C++.
  t.Method("showStartLevel", &UIController::showStartLevel)
      .Method("OnCLickLevelStart", &UIController::OnCLickLevelStart)
      .Method("OnCLickPause", &UIController::OnCLickPause)
      .Method("OnCLickUnPause", &UIController::OnCLickUnPause)
      .Method("OnCLickControls", &UIController::OnCLickControls)
      .Method("OnCLickControlsBack", &UIController::OnCLickControlsBack)
      .Method("OnCLickSettings", &UIController::OnCLickSettings)
      .Method("OnCLickSettingsBack", &UIController::OnCLickSettingsBack)
      .Method("GameOver", &UIController::GameOver)
      .Method("GameOver2", &UIController::GameOver2)
      .Method("GameComplete", &UIController::GameComplete)
      .Method("OnCLickNextLevel", &UIController::OnCLickNextLevel)
      .Method("OnCLickHome", &UIController::OnCLickHome)
      .Method("OnCLickReplay", &UIController::OnCLickReplay)
      .Method("OnSkipLevelWithAds", &UIController::OnSkipLevelWithAds)
      .Method("OnSkipLevel", &UIController::OnSkipLevel)
      .Method("OnCLickHomefromSkip", &UIController::OnCLickHomefromSkip)
      .Method("AmmoRefillWithAds", &UIController::AmmoRefillWithAds)
      .Method("AmmoRefill", &UIController::AmmoRefill)
      .Method("ShowRewarded", &UIController::ShowRewarded)
      .Method("RewardedAdCompleted", &UIController::RewardedAdCompleted)
      .Method("AdsNotAvailable", &UIController::AdsNotAvailable)
      .Method("OnVideoComplete", &UIController::OnVideoComplete)
      .Method("OnContinueWithAds", &UIController::OnContinueWithAds)
      .Method("OnContinueButton", &UIController::OnContinueButton)
      .Method("OnNoThanksButton", &UIController::OnNoThanksButton)
      .Method("DisableAutoGraphicMsg", &UIController::DisableAutoGraphicMsg)
      .Coroutine("PlayHeadShot", &UIController::PlayHeadShot)
      .Coroutine("LevelComplete", &UIController::LevelComplete)
      .Coroutine("ContinuePopUpTimer", &UIController::ContinuePopUpTimer)
      .Coroutine("HideAutoGraphicMsg", &UIController::HideAutoGraphicMsg);
}
SNIPER_COMPONENT(UIController)

}  // namespace sniper
