// Buys gun 3_2 for 1500 and a scope for it for 900, then equips both,
// through the shop's ledger, in the store in argv[1]; dies by SIGKILL at
// store write number argv[2] (counting every set and every commit after the
// seeding). Exits 0 when it got through every write.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "save/SaveKeys.h"
#include "shop/ShopLedger.h"

int main(int argc, char** argv) {
  using namespace sniper;
  if (argc != 3) {
    std::fprintf(stderr, "usage: purchase_kill_child <data dir> <write to die at>\n");
    return 2;
  }
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(argv[1]);
  if (!store->IsPersistent()) return 3;
  PlayerPrefs::SetStore(store.get());
  SaveKeys::PlayerTotalCash().Set(5000);
  PlayerPrefs::Save();

  const int dieAt = std::atoi(argv[2]);
  int writes = 0;
  store->AddWriteListener([&](const PrefWrite&) {
    if (++writes == dieAt) std::raise(SIGKILL);
  });
  ShopLedger::BuyGun(3, 2, 1500);
  ShopLedger::BuyUpgrade(3, 2, UpgradeType::Scope_4, 2, 900);
  ShopLedger::EquipGun(3, 2, 20, 0, false);
  ShopLedger::EquipUpgrade(3, 2, UpgradeType::Scope_4, 2, {Stats{Stat::Range, 0.05f, 50.0f}});
  return 0;
}
