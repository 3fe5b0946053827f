// Writes preferences and then kills itself with SIGKILL, so the parent test
// can check what a crash leaves on disk. Usage: store_child <dir> <round>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <bit>
#include <string>

#include "platform/store/PreferenceStore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_child <dir> <round>\n");
    return 2;
  }
  auto store = sniper::PreferenceStore::Open(argv[1]);
  if (!store->IsPersistent()) return 3;
  const std::string round = argv[2];
  if (round == "1") {
    store->SetInt("flushed.int", 42);
    store->SetFloat("flushed.nan", std::bit_cast<float>(std::uint32_t{0x7fc01234}));
    store->SetString("flushed.str", "Completed");
    store->SetInt("doomed", 1);
    if (!store->Save()) return 4;
    store->SetInt("flushed.int", 43);
    store->SetInt("unflushed", 7);
    store->DeleteKey("doomed");
  } else if (round == "2") {
    store->DeleteKey("doomed");
    store->SetInt("round2", 2);
    if (!store->Save()) return 4;
    store->DeleteAll();
    store->SetString("unflushed", "lost");
  } else {
    return 2;
  }
  std::raise(SIGKILL);
  return 5;
}
