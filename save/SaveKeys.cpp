/*
 * Turns a key's meaning and its indices into the exact text under which a preference is saved,
 * paired with the value to read when nothing is stored. Keys without indices are plain literals;
 * the rest go through Compose, which hands its arguments one by one to the Append overloads. No
 * state is kept between calls, so equal arguments give equal text. That text is the saved format:
 * changing a word, its case or the order of pieces makes values stored under the old text
 * unreachable.
 */
#include "save/SaveKeys.h"

#include <string>
#include <type_traits>

#include "save/Constants.h"

namespace sniper {

namespace {

void Append(std::string& out, const std::string& piece) { out += piece; }
// String literals reach Compose as character arrays and decay to this overload, so no temporary
// string is built for them.
void Append(std::string& out, const char* piece) { out += piece; }
// Restricting this to integral types keeps floating-point numbers and scoped enumerations out of
// keys: passing one fails to compile. A char would count as a number, so 'A' is written as 65 in
// ASCII.
template <typename N, typename = std::enable_if_t<std::is_integral_v<N>>>
void Append(std::string& out, N number) {
  out += std::to_string(number);  // decimal, minus sign, no leading zeros
}

template <typename... Pieces>
std::string Compose(const Pieces&... pieces) {
  // The comma fold below runs left to right, so argument order is text order: Compose("Scope", 2,
  // "Gun", 5, "Status") grows from empty to "Scope2Gun5Status".
  std::string key;
  (Append(key, pieces), ...);
  return key;
}

// Scoped enumerations do not convert to integers by themselves, so the key builders call Num
// wherever the number, not the name, belongs in the text.
int Num(UpgradeType u) { return static_cast<int>(u); }
int Num(Stat s) { return static_cast<int>(s); }

}  // namespace

// ---- level progress ----
IntKey SaveKeys::CurrentLevel() { return {"CurrentLevel", 0}; }
StringKey SaveKeys::CurrentLevelStatus(int n, int m) { return {Compose("CurrentLevel", n, "Status", m), ""}; }
// A missing entry reads as the text "Null", so a test for an empty string does not detect it.
StringKey SaveKeys::LevelCompleteStatus(int n, int m) {
  return {Compose(Constants::levelPref, n, "CompleteStatus", m), "Null"};
}
// Nothing separates n from m, so the text is unambiguous only while m is a single digit: (1, 21)
// would give the same key as (12, 1).
IntKey SaveKeys::GameStar(int n, int m) { return {Compose("GameStar", n, m), 0}; }
IntKey SaveKeys::LevelStars(int n) { return {Compose(Constants::levelPref, n, "Stars"), 0}; }
IntKey SaveKeys::LevelBestTime(int n) { return {Compose(Constants::levelPref, n, "BestTime"), 0}; }
IntKey SaveKeys::ModeType() { return {"ModeType", 0}; }
// Differs from the integer key above only in the case of its first letter; the two hold different
// types and must not be merged.
StringKey SaveKeys::modeType() { return {"modeType", ""}; }
StringKey SaveKeys::levelToLoad() { return {"levelToLoad", ""}; }
IntKey SaveKeys::GameOverTimer() { return {"GameOverTimer", 0}; }
StringKey SaveKeys::FirstTimePlayer() { return {"FirstTimePlayer", ""}; }
IntKey SaveKeys::AssetDownloaded() { return {"AssetDownloaded", 0}; }

// ---- currency ----
IntKey SaveKeys::PlayerTotalCash() { return {"PlayerTotalCash", 0}; }
IntKey SaveKeys::Cash() { return {"Cash", Constants::defaultCcash}; }
IntKey SaveKeys::Coins() { return {"Coins", Constants::defaultCoins}; }
IntKey SaveKeys::PlayerTotalGold() { return {"PlayerTotalGold", 0}; }
IntKey SaveKeys::two2xWatched() { return {"two2xWatched", 0}; }
StringKey SaveKeys::UnlockChestTime() { return {"UnlockChestTime", ""}; }

// ---- weapons and upgrades ----
StringKey SaveKeys::SetGun(int t, int g) { return {Compose("SetGun_", t, "_", g), ""}; }
IntKey SaveKeys::SelectedWeaponType() { return {"SelectedWeaponType", 0}; }
IntKey SaveKeys::SelectedWeaponid() { return {"SelectedWeaponid", 0}; }
IntKey SaveKeys::SelectedWeaponIndex() { return {"SelectedWeaponIndex", 0}; }
IntKey SaveKeys::SelectedGun() { return {"SelectedGun", 1}; }
IntKey SaveKeys::WeaponSkinNumber() { return {"WeaponSkinNumber", 0}; }
IntKey SaveKeys::UseWeaponMeshEffect() { return {"UseWeaponMeshEffect", 0}; }
IntKey SaveKeys::SelectedUpgradeType() { return {"SelectedUpgradeType", 0}; }
// The slot appears by name here, so UpgradeTypeName's spelling is part of the saved format.
// SetUpgrade(1, 2, UpgradeType::Scope_4, 3) gives "SetUpgrade_1_2_Scope_4_3".
StringKey SaveKeys::SetUpgrade(int t, int g, UpgradeType u, int k) {
  return {Compose("SetUpgrade_", t, "_", g, "_", UpgradeTypeName(u), "_", k), "Locked"};
}
// No underscore follows the leading word: (1, 2, Scope_4) gives "upgradeId1_2_4".
IntKey SaveKeys::UpgradeId(int t, int g, UpgradeType u) { return {Compose("upgradeId", t, "_", g, "_", Num(u)), 0}; }
// Extends the UpgradeId text with the statistic and a suffix, so Range on that same slot gives
// "upgradeId1_2_4_1_Gun". The suffix keeps the weapon's value apart from the shop bar's.
FloatKey SaveKeys::UpgradeStatGun(int t, int g, UpgradeType u, Stat s) {
  return {Compose("upgradeId", t, "_", g, "_", Num(u), "_", Num(s), "_Gun"), 0.0f};
}
FloatKey SaveKeys::UpgradeStatUI(int t, int g, UpgradeType u, Stat s) {
  return {Compose("upgradeId", t, "_", g, "_", Num(u), "_", Num(s), "_UI"), 0.0f};
}
IntKey SaveKeys::MenuWeaponPanel() { return {"MenuWeaponPanel", 1}; }
IntKey SaveKeys::MenuWeaponEquiped() { return {"MenuWeaponEquiped", 0}; }
IntKey SaveKeys::MenuWeaponSpriteEquiped() { return {"MenuWeaponSpriteEquiped", 0}; }

// ---- settings, control layout, services ----
FloatKey SaveKeys::mouseSensitivity() { return {"mouseSensitivity", 3.3f}; }
IntKey SaveKeys::gameSound() { return {"gameSound", 0}; }
IntKey SaveKeys::gameMusic() { return {"gameMusic", 0}; }
IntKey SaveKeys::uiControls() { return {"uiControls", 1}; }
IntKey SaveKeys::QualityLevel() { return {"QualityLevel", 2}; }
IntKey SaveKeys::IsPositionChanged() { return {"IsPositionChanged", 0}; }
// The control number comes first, so control 3 uses "3positionX".
FloatKey SaveKeys::ControlPositionX(int i) { return {Compose(i, "positionX"), 0.0f}; }
FloatKey SaveKeys::ControlPositionY(int i) { return {Compose(i, "positionY"), 0.0f}; }
// A missing scale reads as 0, not as the neutral 1.
FloatKey SaveKeys::ControlScaleX(int i) { return {Compose(i, "scaleX"), 0.0f}; }
FloatKey SaveKeys::ControlScaleY(int i) { return {Compose(i, "scaleY"), 0.0f}; }
FloatKey SaveKeys::ControlScaleZ(int i) { return {Compose(i, "scaleZ"), 0.0f}; }
FloatKey SaveKeys::ControlTransparency(int i) { return {Compose(i, "Transparency"), 0.0f}; }
IntKey SaveKeys::SniperControlLayoutSelect() { return {"SniperControlLayoutSelect", 0}; }
IntKey SaveKeys::AutoShoot() { return {"AutoShoot", 1}; }
IntKey SaveKeys::FirstTimeSniper() { return {"FirstTimeSniper", 0}; }
IntKey SaveKeys::FirstTimeAssault() { return {"FirstTimeAssault", 0}; }
IntKey SaveKeys::enemySpawnRandom() { return {"enemySpawnRandom", 0}; }
IntKey SaveKeys::isRated() { return {"isRated", 0}; }
IntKey SaveKeys::PlayerAge() { return {"PlayerAge", 16}; }
IntKey SaveKeys::isConsentYes() { return {"isConsentYes", -1}; }
IntKey SaveKeys::Sound() { return {"Sound", 0}; }
// Shares its text with Sound(), so both address one stored value; the fallbacks differ only until
// something is saved.
IntKey SaveKeys::SoundForIsSound() { return {"Sound", Constants::isSound}; }
StringKey SaveKeys::Sounds() { return {"Sounds", ""}; }
// The space is part of the key.
IntKey SaveKeys::GameType() { return {"Game Type", 0}; }

// ---- older accessors ----
IntKey SaveKeys::gunType() { return {"gunType", 1}; }
IntKey SaveKeys::SelectedSecondaryGun() { return {"SelectedSecondaryGun", 1}; }
StringKey SaveKeys::SecondaryStatus(int g) { return {Compose("SetSecondary", g, "Status"), ""}; }
IntKey SaveKeys::Grenades() { return {"Grenades", 3}; }
IntKey SaveKeys::SlowMo() { return {"SlowMo", 0}; }
IntKey SaveKeys::lastLevel() { return {"lastLevel", 0}; }
// The word between the numbers keeps them apart: (1, 12) gives "Scope1Gun12Status" and (11, 2)
// gives "Scope11Gun2Status". Both parameters are ints, so swapping them compiles and addresses
// another entry.
StringKey SaveKeys::ScopeStatus(int x, int g) { return {Compose("Scope", x, "Gun", g, "Status"), ""}; }
StringKey SaveKeys::SilencerStatus(int x, int g) { return {Compose("Silencer", x, "Gun", g, "Status"), ""}; }
StringKey SaveKeys::MagzineStatus(int x, int g) { return {Compose("Magzine", x, "Gun", g, "Status"), ""}; }
StringKey SaveKeys::SkinStatus(int x, int g) { return {Compose("Skin", x, "Gun", g, "Status"), ""}; }
IntKey SaveKeys::SelectedScope(int g) { return {Compose("SelectedScope", g), 0}; }
// The fallback is -1 because 0 can be a real selection, unlike the scope key, where absence and
// item 0 read alike.
IntKey SaveKeys::SelectedSilencer(int g) { return {Compose("SelectedSilencer", g), -1}; }
IntKey SaveKeys::SelectedButt(int g) { return {Compose("SelectedButt", g), -1}; }
IntKey SaveKeys::SelectedMagzine(int g) { return {Compose("SelectedMagzine", g), 0}; }
IntKey SaveKeys::SelectedSkin(int g) { return {Compose("SelectedSkin", g), 0}; }
// Without the mode digit this is a separate entry: level 2 gives "Level2CompleteStatus", while the
// two-argument overload gives "Level2CompleteStatus0" for mode 0.
StringKey SaveKeys::LevelCompleteStatus(int n) { return {Compose(Constants::levelPref, n, "CompleteStatus"), "Null"}; }
StringKey SaveKeys::CurrentLevelStatus(int n) { return {Compose("CurrentLevel", n, "Status"), ""}; }
// Gun 3 gives "SetGun3Status"; having no underscore after "SetGun", it cannot clash with the
// two-number SetGun keys.
StringKey SaveKeys::SingleGunStatus(int i) { return {Compose("SetGun", i, "Status"), ""}; }
// The bare number ends the text, so "Level7" stays distinct from "Level7Stars" and the other level
// keys, which end in a word or a mode digit after one.
IntKey SaveKeys::LevelLock(long long n) { return {Compose(Constants::levelPref, n), 0}; }
IntKey SaveKeys::LevelStarsOld(int n) { return {Compose(Constants::levelStarPrefs, n), 0}; }
IntKey SaveKeys::playerXP() { return {"playerXP", 10}; }

}  // namespace sniper
