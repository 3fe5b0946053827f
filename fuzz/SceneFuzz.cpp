// Scene and prefab files from arbitrary bytes. The input is written as the
// scene "Fuzz" and as the prefab "prefabs/Fuzz", so a scene that instances
// that prefab reads itself again (up to the prefab depth limit). Loaded the
// way the game loads a scene: read, checked, built, activated, replaced.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

namespace sniper {
namespace {

// The registration below repeats the enumerators' names and numbers by hand, so a new mode has to
// be added in both places with the same value.
enum class FuzzMode { Semi = 0, Auto = 1 };
SNIPER_ENUM(FuzzMode, "FuzzMode", {{"Semi", 0}, {"Auto", 1}})

struct FuzzWave {
  int enemies = 0;
  float delay = 0;
  // A reference inside a list element, so object references are also read one level down, within
  // each entry of FuzzProbe::waves.
  Ref<GameObject> parent;
  static void ReflectStruct(TypeBuilder<FuzzWave>& t) {
    t.Field("enemies", &FuzzWave::enemies).Field("delay", &FuzzWave::delay).Field("parent", &FuzzWave::parent);
  }
};
SNIPER_STRUCT(FuzzWave, "FuzzWave")

// One field of every kind the loader reads.
class FuzzProbe : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  float speed = 1;
  double exact = 0;
  std::string label;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Vec4 plane{0, 0, 0, 0};
  Quat turn{1, 0, 0, 0};
  Color tint = Color::White();
  FuzzMode mode = FuzzMode::Semi;
  Ref<GameObject> target;
  Ref<Transform> muzzle;
  // Refers to its own type, so scene data can describe a probe that points at itself or two probes
  // that point at each other.
  Ref<FuzzProbe> partner;
  std::vector<FuzzWave> waves;
  std::vector<std::string> names;
  std::vector<Ref<GameObject>> points;
  // A member declared above has to be listed here as well, since this chain is what gives it a
  // name in the type's registration.
  static void Reflect(TypeBuilder<FuzzProbe>& t) {
    t.Field("flag", &FuzzProbe::flag)
        .Field("count", &FuzzProbe::count)
        .Field("big", &FuzzProbe::big)
        .Field("speed", &FuzzProbe::speed)
        .Field("exact", &FuzzProbe::exact)
        .Field("label", &FuzzProbe::label)
        .Field("size", &FuzzProbe::size)
        .Field("offset", &FuzzProbe::offset)
        .Field("plane", &FuzzProbe::plane)
        .Field("turn", &FuzzProbe::turn)
        .Field("tint", &FuzzProbe::tint)
        .Field("mode", &FuzzProbe::mode)
        .Field("target", &FuzzProbe::target)
        .Field("muzzle", &FuzzProbe::muzzle)
        .Field("partner", &FuzzProbe::partner)
        .Field("waves", &FuzzProbe::waves)
        .Field("names", &FuzzProbe::names)
        .Field("points", &FuzzProbe::points);
  }
};
SNIPER_COMPONENT(FuzzProbe)

std::string g_assets;
// Held by pointer because the engine can be built only once the asset directory exists, and has to
// be destroyed before that directory is deleted.
std::unique_ptr<Engine> g_engine;

// Truncation keeps the tail of a longer earlier input out of a shorter one, and binary mode keeps
// the bytes as given. The stream closes on return, so the file is complete before the scene is
// loaded. A size of 0 leaves an empty file.
void Write(const std::string& file, const uint8_t* data, size_t size) {
  std::ofstream out(g_assets + "/" + file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace
}  // namespace sniper

using namespace sniper;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  // The process id keeps fuzzers that run in parallel from overwriting each other's files.
  g_assets = std::string(shm) + "/sniper-fuzz-scene-" + std::to_string(::getpid());
  // An ofstream does not create missing directories, so these come before any file is written.
  std::filesystem::create_directories(g_assets + "/scenes");
  std::filesystem::create_directories(g_assets + "/prefabs");
  std::ofstream(g_assets + "/scenes/build.json") << R"({"scenes": ["Fuzz", "Empty"]})";
  std::ofstream(g_assets + "/scenes/Empty.json") << R"({"objects": []})";
  EngineConfig cfg;
  cfg.assetsDir = g_assets;
  cfg.quietLog = true;
  g_engine = std::make_unique<Engine>(cfg);
  Log::SetConsoleEnabled(false);
  // Registered after the globals are constructed, so it runs before their destructors. The engine
  // goes first, then its files; the error_code overload reports a failed removal without throwing
  // during exit.
  std::atexit([] {
    g_engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(g_assets, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write("scenes/Fuzz.json", data, size);
  Write("prefabs/Fuzz.json", data, size);
  // The same two paths hold new bytes on each call, so assets kept from the previous input must be
  // dropped before the load.
  Assets::Clear();
  if (g_engine->scenes().LoadSceneNow("Fuzz")) {
    // A few frames run what was built (activation, references, destruction).
    g_engine->RunFrames(2);
    // Replaces the fuzzed scene, so its teardown runs within the input that built it. A scene that
    // failed to load skips this.
    g_engine->scenes().LoadSceneNow("Empty");
  }
  return 0;
}
