#pragma once
// The screens of a gameplay scene: the briefing, the HUD (enemies left,
// health, ammunition, clock), pause, the head-shot banner, the level-complete
// screen with its payout and stars, the game-over screen with its continue,
// skip-level and refill offers. It writes the level's results to the save
// data, sends the level result to analytics, asks the ad manager for
// interstitials and rewarded videos (their rewards come back through the
// reward dispatch: RewardedAdCompleted, AmmoRefill, OnSkipLevel) and leaves
// the scene through the loading overlay.
//
// Every button that leaves the scene sets the time scale back to 1, so a
// pause or a bullet-time slow-down never carries into the next scene.
//
// Routines, started by name: "PlayHeadShot" (the level controller, after a
// head-shot kill), "LevelComplete" (GameComplete), "ContinuePopUpTimer" (the
// scene element that shows the continue offer), "HideAutoGraphicMsg"
// (DisableAutoGraphicMsg).
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelUI.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/fps/WeaponHolder.h"
#include "save/InGameRewards.h"

namespace sniper {

class AudioClip;
class Button;
class FPSPlayer;
class LevelsController;
class Loading;
class Text;

class UIController : public Behaviour, public LevelUI, public InGameRewards {
 public:
  // ---- configuration (set in the scene) ----
  Ref<GameObject> Environment;        // optional environment template, copied into the scene at creation
  Ref<GameObject> pauseDialog;
  Ref<GameObject> controlsDialog;     // the controls screen, reached from pause
  Ref<GameObject> settingsDialog;     // the settings panel, reached from pause
  Ref<Text> playerHealthText;         // HUD
  Ref<Text> ammoText;
  Ref<Text> hudEnemyText;
  Ref<Text> hudTimeText;
  Ref<Text> startLevelText;           // briefing
  Ref<GameObject> levelsStartDialog;
  Ref<Text> gameOverMessage;          // game over
  Ref<GameObject> gameOverDialog;
  Ref<GameObject> COntinuePopUp;      // continue offer
  Ref<Text> ContinueText;             // its count
  int ContinueTimerValue = 5;         // seconds left on the continue offer
  bool IsContinued = false;           // the continue offer was taken or ran out
  Ref<GameObject> levelCompleteDialog;  // level complete
  Ref<Text> CashText;
  Ref<Text> headshotText;
  Ref<Text> usedTimeText;
  Ref<GameObject> starsParentObject;
  std::vector<Ref<GameObject>> stars;   // the star icons, lit from the first
  Ref<GameObject> loading;              // carries the loading overlay (Loading)
  Ref<LevelsController> _levelController;
  Ref<FPSPlayer> player;                // hit points, invulnerability
  // The inventory. It records the weapon it equips on `player`
  // (FPSPlayer::WeaponBehaviorComponent), which is where the HUD and the
  // refill find the current weapon.
  Ref<WeaponHolder> playerWeapon;
  int timeUsedBeforeVideo = 0;          // seconds, time-trial levels: clock used before continue videos
  Ref<GameObject> HeadShot;             // head-shot banner
  std::shared_ptr<AudioClip> headShotClip;  // played on this object's audio source
  Ref<Text> autoQualitySettingMSG;      // notice after the automatic quality change
  Ref<GameObject> AdCompleted;          // double-cash video paid
  Ref<GameObject> AdFailed;             // no video available
  Ref<Button> rewardedAdBtn;            // the double-cash button
  bool isCheck = false;                 // next level and home follow the level-content rules
  std::string menuSceneName;            // scene of the main menu
  Ref<GameObject> SkipLevelButton;
  Ref<GameObject> RefillButton;
  int totalCash = 0;                    // cash paid by the level just won

  // The scene's interface; null once it is gone.
  static inline Ref<UIController> instence;

  // ---- lifecycle ----
  void Awake() override;   // see UIController.cpp
  void Update() override;  // HUD refresh
  void LateUpdate() override;  // keys and gamepad buttons on the dialogs
  void OnDestroy() override;

  // ---- dialogs ----
  // A dialog holds the screen (briefing, pause, results, continue offer,
  // loading): no shot is fired and the scope stays out under it.
  bool DialogOpen() const;
  // The same for the scene's interface; false without one.
  static bool AnyDialogOpen();
  // The bound Pause key (the input record's pausePress): opens the pause
  // screen during play, closes it when it is on top.
  void OnPauseKey();

  // ---- screens (LevelUI) ----
  void showStartLevel(const std::string& message) override;
  void GameOver(const std::string& message) override;
  void GameComplete() override;
  void OfferContinue() override;

  // ---- buttons and callbacks ----
  void OnCLickLevelStart();   // closes the briefing and starts the clock
  void OnCLickPause();        // time scale 0
  void OnCLickUnPause();      // time scale 1
  void OnCLickControls();     // the controls screen over the pause screen
  void OnCLickControlsBack(); // back to the pause screen
  void OnCLickSettings();     // the settings panel, from the pause screen
  void OnCLickSettingsBack(); // back to the pause screen
  void GameOver2();           // the game-over screen again, without counting a failure
  void OnCLickNextLevel();
  void OnCLickHome();
  void OnCLickReplay();
  void OnSkipLevelWithAds();  // rewarded video "SkipLevel"
  void OnSkipLevel() override;  // the "SkipLevel" reward
  void OnCLickHomefromSkip();
  void AmmoRefillWithAds();   // rewarded video "Refill"
  void AmmoRefill() override;   // the "Refill" reward
  void ShowRewarded();        // rewarded video "cash2x" of totalCash
  void RewardedAdCompleted() override;  // the "cash2x" reward
  void AdsNotAvailable();
  void OnVideoComplete();     // continue after a video
  void OnContinueWithAds();   // rewarded video "continue"; its reward is OnContinueButton
  void OnContinueButton() override;
  void OnNoThanksButton();
  void DisableAutoGraphicMsg();

  // ---- routines ----
  Routine PlayHeadShot();
  Routine LevelComplete();
  Routine ContinuePopUpTimer();
  Routine HideAutoGraphicMsg();

  // "Mode_" + m + "_LevelComplete_" / "_LevelFail_" + n, the level number
  // written with at least two digits.
  static std::string LevelEventName(int modeDigit, int level, bool won);

  static void Reflect(TypeBuilder<UIController>& t);

 private:
  void LogLevelEvent(bool won);
  // The scene change through the loading overlay (or directly without one).
  void LoadThroughOverlay(const std::string& scene, float delay);
  void ShowInterstitial();
  void RequestRewarded(const std::string& kind, int amount);
  bool DoubleCashWatched() const;
  Behaviour* CurrentWeapon() const;
  // The weapon's ammunition fields; false (reported once) when it has none.
  bool WeaponAmmo(Behaviour* weapon, int*& bulletsLeft, int*& ammo, int*& maxAmmo);
  // Logs a missing reference once per field, for the every-frame refresh.
  void ReportMissing(const char* field);
  void ReportOnce(const std::string& what, const std::string& message);
  void Show(const Ref<GameObject>& ref, const char* field, bool value);
  void SetText(const Ref<Text>& ref, const char* field, const std::string& value);
  // The dialog on top, for the keys: the first shown of continue offer,
  // pause, game over, level complete, briefing; null during play.
  GameObject* TopDialog() const;
  void HandleDialogKeys();
  bool pauseKey_ = false;  // the Pause key went down this frame
  std::vector<std::string> reported_;
};

}  // namespace sniper
