// The preference store's typed values under arbitrary histories: the input
// is a list of operations (set an int, a float bit pattern or a string of
// any bytes, delete, delete all, save, close and open again). After every
// reopen the file must hold exactly what a plain map says, each key readable
// only as its own type and every float bit for bit.
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

using namespace sniper;

namespace {

std::string g_dir;

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return v;
  }
  std::string text() {
    size_t n = byte() % 40;
    std::string s;
    while (n-- && more()) s += static_cast<char>(byte());
    return s;
  }
};

const char* const kKeys[] = {"", "PlayerTotalCash", "CurrentLevel0Status0", "k\xff", "a\0b", "Level12Stars",
                             "\xe2\x82\xac", "upgradeId1_0_4_3_UI"};

void Check(const PreferenceStore& store, const std::map<std::string, PrefValue>& model) {
  if (store.Count() != model.size()) std::abort();
  for (auto& [key, v] : model) {
    // Defaults no value in the model can be mistaken for.
    const int i = store.GetInt(key, -7);
    const float f = store.GetFloat(key, 0.125f);
    const std::string s = store.GetString(key, "\x01<none>");
    if (auto* iv = std::get_if<std::int32_t>(&v)) {
      if (i != *iv || std::bit_cast<uint32_t>(f) != std::bit_cast<uint32_t>(0.125f) || s != "\x01<none>") std::abort();
    } else if (auto* fv = std::get_if<float>(&v)) {
      if (std::bit_cast<uint32_t>(f) != std::bit_cast<uint32_t>(*fv) || i != -7 || s != "\x01<none>") std::abort();
    } else if (s != std::get<std::string>(v) || i != -7 || std::bit_cast<uint32_t>(f) != std::bit_cast<uint32_t>(0.125f)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  g_dir = std::string(shm) + "/sniper-fuzz-store-" + std::to_string(::getpid());
  Log::SetConsoleEnabled(false);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
  auto store = PreferenceStore::Open(g_dir);
  if (!store->IsPersistent()) std::abort();
  std::map<std::string, PrefValue> model;
  Reader in{data, size};
  for (int ops = 0; in.more() && ops < 64; ++ops) {
    const uint8_t op = in.byte();
    const size_t keyIndex = in.byte() % (sizeof kKeys / sizeof kKeys[0]);
    const std::string key(kKeys[keyIndex], keyIndex == 4 ? 3 : std::strlen(kKeys[keyIndex]));
    switch (op % 8) {
      case 0: {
        const auto v = static_cast<std::int32_t>(in.u32());
        store->SetInt(key, v);
        model.insert_or_assign(key, PrefValue(v));
        break;
      }
      case 1: {
        const float v = std::bit_cast<float>(in.u32());
        store->SetFloat(key, v);
        model.insert_or_assign(key, PrefValue(v));
        break;
      }
      case 2: {
        std::string v = in.text();
        store->SetString(key, v);
        model.insert_or_assign(key, PrefValue(std::move(v)));
        break;
      }
      case 3:
        store->DeleteKey(key);
        model.erase(key);
        break;
      case 4:
        store->DeleteAll();
        model.clear();
        break;
      case 5:
        if (!store->Save()) std::abort();
        break;
      default:
        if (!store->Close()) std::abort();
        store = PreferenceStore::Open(g_dir);
        Check(*store, model);
        break;
    }
  }
  Check(*store, model);
  if (!store->Close()) std::abort();
  Check(*PreferenceStore::Open(g_dir), model);
  return 0;
}
