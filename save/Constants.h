#pragma once
// Game-wide constants and the older save data: a second wallet (Cash, Coins),
// the popup sound flag, level lock flags and stars of the older level scheme,
// experience points and the player level. No setter here flushes the store:
// these values reach disk with the next flush or an orderly shutdown.
//
// Properties follow the rule of PrefsManager.h: property Foo is
// GetFoo() / SetFoo(value), Foo spelt as it stands.
#include <array>
#include <string>

namespace sniper {

template <typename C>
class TypeBuilder;

class Constants {
 public:
  Constants() = delete;

  // Scene build indices.
  enum class Scene { Splash = 0, MainMenu = 1, Gameplay = 2 };

  // ---- named constants ----
  static constexpr int defaultCcash = 100;  // "Cash" when absent
  static constexpr int defaultCoins = 100;  // "Coins" when absent
  static constexpr int isSound = 1;         // "Sound" when read as IsSound
  static constexpr int totalStars = 3;      // stars a level can give
  static inline const std::string levelPref = "Level";
  static inline const std::string levelStarPrefs = "star";

  // Experience needed to reach player levels 0 to 11.
  static constexpr std::array<int, 12> playerLevelExperience = {0,     10,    110,   310,   500,   1000,
                                                                2000,  5000,  10000, 15000, 20000, 5000000};

  // ---- static state, not stored ----
  static inline bool ShowFleshEffect = true;   // flesh hits spawn impact effects
  static inline bool IsSceneChanging = false;  // the main menu is loading another scene
  static inline int selectedLevel = 0;

  // ---- second wallet: reads default to 100; a negative value is stored as 0 ----
  static int GetCash();
  static void SetCash(int value);
  static int GetCoins();
  static void SetCoins(int value);

  // ---- popup sound: "Sound" non-zero, absent = on ----
  static bool GetIsSound();
  static void SetIsSound(bool value);

  // ---- experience ----
  // Stored points, absent = 10.
  static int GetplayerXP();
  // Adds `value` to the stored points read with absent = 0 (so the first award
  // on an empty store starts from 0, not 10).
  static void SetplayerXP(int value);
  // Index of the last table entry not above the points: 0..11, -1 for
  // negative points.
  static int GetplayerLevel();
  static bool isXpReached(int xplevel);

  // ---- older level scheme: "Level"+n flags and "star"+n ----
  // Level 0 is never locked; another level is locked while its flag is 0.
  static bool isLevelLocked(int levelNum);
  // Sets the flag of levelNum + 1 when it is 0; true when it did.
  static bool UnlockNextLevel(int levelNum);
  static int GetLevelStars(int levelNumber);

  // Static state and operations for scenarios.
  static void ReflectStatics(TypeBuilder<Constants>& t);

  // ---- reward dispatch (ConstantsRewards.cpp) ----
  // The reward of a rewarded video watched to the end, on the main thread.
  // The kind is compared exactly; see the table in ConstantsRewards.cpp.
  // Every kind, known or not, ends with time scale 1 and full listener
  // volume (a video may have been asked for from the pause screen).
  static void RewardedAd(const std::string& _rewardType, int _reward);
  // A rewarded video that could not be shown, or was closed before its end:
  // nothing is paid; the free-cash kind explains itself by popup.
  static void RewardedAdFailedShow(const std::string& _rewardType, int _reward, bool UserClosedAd);

  // The texts of the failed free-cash video, as the players know them.
  static inline const std::string kFailedHeading = "Oops";
  static inline const std::string kClosedEarlyText = "Watch complete Ad To Get Reward";
  static inline const std::string kNotAvailableText = "Ads Not Avaiable Try Agiain Later";
  static constexpr int kCashAndGoldCoins = 50;  // "cashandgold"
  static constexpr int kCashAndGoldCash = 300;
  static constexpr int kUpgradeItemsByVideo = 5;  // "Upgrades" unlocks items 0..4 of the tab
};

}  // namespace sniper
