#pragma once
// One commit for a group of preference writes that belong together (a level
// won: cash, completion, stars and the next level's unlock; a purchase: the
// price and the item). The setters inside may ask for a save as often as they
// like; the group reaches the file once, when the transaction ends, so a
// process killed anywhere in it leaves all of it or none.
//
//   {
//     PrefsTransaction payout;
//     PrefsManager::setTotalCash(cash);
//     PrefsManager::setCurrentLevelStatus(n + 1, m, PrefsManager::unLocked);
//   }  // one commit here
//
// Transactions nest; the outermost one commits. Main thread only.
namespace sniper {

class PreferenceStore;

class PrefsTransaction {
 public:
  // On the store behind PlayerPrefs.
  PrefsTransaction();
  explicit PrefsTransaction(PreferenceStore& store);
  ~PrefsTransaction();
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  // Ends the transaction now; false when the commit failed (logged).
  bool Commit();

 private:
  PreferenceStore* store_;
  bool open_ = true;
};

}  // namespace sniper
