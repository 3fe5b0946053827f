// Writes save data through the game's accessors into the store in argv[1],
// then dies by SIGKILL: no destructor, no orderly close, no flush at exit.
#include <csignal>
#include <cstdio>
#include <memory>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "save/Constants.h"
#include "save/PrefsManager.h"

int main(int argc, char** argv) {
  using namespace sniper;
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_crash_child <data dir>\n");
    return 2;
  }
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(argv[1]);
  if (!store->IsPersistent()) return 3;
  PlayerPrefs::SetStore(store.get());

  PrefsManager::SeedFirstRun();
  PrefsManager::setTotalCash(-750);  // a purchase
  Constants::SetCash(5);             // unflushed, then carried by the next flush
  PrefsManager::setGunStatus(3, 2, PrefsManager::unLocked);
  PrefsManager::SetSelectedWeaponType(3);  // unflushed, and nothing flushes after these
  Constants::SetCoins(7);

  std::raise(SIGKILL);
  return 4;
}
