// Scene and prefab files written to break the loader: each must come back as
// one clear error naming the file and the place, with nothing built and
// nothing crashed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

// One float field and one int field, so a number in the "fields" object of a scene can overflow
// either type. The defaults play no part in the cases, which all fail while the fields are being
// read.
class Probe : public Behaviour {
 public:
  float speed = 1.0f;  // metres per second
  int count = 0;
  static void Reflect(TypeBuilder<Probe>& t) { t.Field("speed", &Probe::speed).Field("count", &Probe::count); }
};
SNIPER_COMPONENT(Probe)

// {"name": "n", "children": [ ... depth times ... ]}
std::string Nested(int depth) {
  // Builds the text front to back: all openings, the leaf, then as many closings. Nested(2) gives
  // two wrappers around a leaf, so a depth of d makes d + 1 transforms in one chain and opens 2d +
  // 1 brackets, an object and an array per wrapper plus the leaf's own object. The limits tested
  // below are counted from these two sums.
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// Keeps one good scene loaded while bad ones are tried over it. The object "Keep" is the witness:
// LoadError looks for it after each refusal, so a test must not replace that scene before its last
// LoadError call.
class HostileInputTest : public ::testing::Test {
 protected:
  // Both files must be on disk before LoadSceneNow reads them. The ASSERT makes a failure here
  // fatal, so the test body doesn't run without its witness object.
  void SetUp() override {
    EngineConfig cfg;
    cfg.assetsDir = dir.path();
    cfg.quietLog = true;
    dir.Write("scenes/build.json", R"({"scenes": ["First"]})");
    dir.Write("scenes/First.json", R"({"objects": [{"name": "Keep"}]})");
    engine = std::make_unique<Engine>(cfg);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("First"));
  }
  // Overwrites First.json on disk with the bad text and loads it by the same name; the objects
  // built from the earlier text stay in memory. An equal object count before and after shows that
  // nothing was left over, and "Keep" shows that the old scene was not torn down first. Since a
  // refusal changes nothing, it can be called again and again in one test.
  std::string LoadError(const std::string& json) {
    dir.Write("scenes/First.json", json);
    std::string error;
    const size_t before = engine->objects().size();
    // The text is cut to 200 characters for the failure message, as the deepest case runs to more
    // than 280,000.
    EXPECT_FALSE(engine->scenes().LoadSceneNow("First", &error)) << json.substr(0, 200);
    EXPECT_EQ(engine->objects().size(), before) << "a refused scene builds nothing";
    EXPECT_NE(GameObject::Find("Keep"), nullptr) << "the loaded scene stays";
    return error;
  }

  // Declared before the engine, so it is destroyed after it: members go in reverse order, and the
  // engine reads its assets from this folder.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(HostileInputTest, BadNumbersAndPosesAreRefusedWithTheirPlace) {
  const std::string file = dir.File("scenes/First.json");
  struct Case {
    std::string json;
    // The part of the message that follows the file name: a colon, the JSON pointer to the bad
    // value, then the start of the reason.
    std::string expected;
  } cases[] = {
      // Bullet's broad phase corrupts its heap at 1e20, and 1e39 is a float infinity.
      {R"({"objects": [{"position": [0, 1e20, 0]}]})", ": /objects/0/position: a position must be within +-100000"},
      {R"({"objects": [{"position": [1e39, 0, 0]}]})", ": /objects/0/position/0: number outside the range of a float"},
      {R"({"objects": [{"scale": [1, 1e5, 1]}]})", ": /objects/0/scale: a scale must be within +-10000"},
      {R"({"objects": [{"scale": 1e30}]})", ": /objects/0/scale: a scale must be within +-10000"},
      {R"({"objects": [{"rotation": [0, 0, 0, 0]}]})", ": /objects/0/rotation: not a rotation"},
      {R"({"objects": [{"rotation": [1e38, 1e38, 1e38, 1e38]}]})", ": /objects/0/rotation: not a rotation"},
      // Out of range for the library: it throws out_of_range, not a parse error.
      {R"({"objects": [{"position": [1e999, 0, 0]}]})", ": /: not valid JSON (number overflow"},
      {R"({"objects": [{"components": [{"type": "Probe", "fields": {"speed": -1e300}}]}]})",
       ": /objects/0/components/0/fields/speed: number outside the range of a float"},
      {R"({"objects": [{"components": [{"type": "Probe", "fields": {"count": 9223372036854775807}}]}]})",
       ": /objects/0/components/0/fields/count: integer out of range"},
      {R"({"objects": [{"components": [{"type": "Probe", "fields": {"count": 1e300}}]}]})",
       ": /objects/0/components/0/fields/count: integer out of range"},
  };
  for (const Case& c : cases) {
    std::string err = LoadError(c.json);
    // File, place and reason must stand together in one run of text. A search is used and not an
    // equality, so a message may go on after the expected part, as it does after "(number
    // overflow".
    EXPECT_NE(err.find(file + c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
  }
}

TEST_F(HostileInputTest, NestingAndFanOutHaveLimits) {
  const std::string file = dir.File("scenes/First.json");
  // Eight prefabs of ten children each would build 10^8 objects.
  dir.Write("prefabs/P0.json", R"({"root": {"name": "leaf"}})");
  // Each prefab holds ten instances of the one before: P1 has 10 leaves, P2 has 100, and P8 would
  // have 10^8, from files of a few hundred characters. The size of the text says nothing about the
  // size of the load, so the objects have to be counted while prefabs are expanded.
  for (int i = 1; i <= 8; ++i) {
    std::string kids;
    // The comma goes before each child but the first; for i = 1 this gives ten entries that name
    // prefabs/P0.
    for (int k = 0; k < 10; ++k) kids += std::string(k ? "," : "") + R"({"prefab": "prefabs/P)" + std::to_string(i - 1) + "\"}";
    dir.Write("prefabs/P" + std::to_string(i) + ".json", R"({"root": {"name": "p", "children": [)" + kids + "]}}");
  }
  // A chain of prefabs, each 10 deep inside the last: 60 transforms in all.
  dir.Write("prefabs/D0.json", R"({"root": )" + Nested(9) + "}");
  // No file here is deep by itself: nine wrappers around one instance of the file before. D5
  // passes 48 transforms only if the depth is carried on from a prefab into the prefabs inside it.
  for (int i = 1; i < 6; ++i) {
    std::string inner = R"({"prefab": "prefabs/D)" + std::to_string(i - 1) + "\"}";
    std::string chain = Nested(9);
    // 16 is the length of the leaf text that Nested writes. The two must change together: if the
    // text isn't found, find returns npos and replace throws out_of_range.
    chain.replace(chain.find(R"({"name": "leaf"})"), 16, inner);
    dir.Write("prefabs/D" + std::to_string(i) + ".json", R"({"root": )" + chain + "}");
  }
  // Two different limits are at work. Nested(60) inside the scene opens 2 + 121 = 123 brackets,
  // which is under the 128 allowed in the text, so it gets as far as the transform limit, with 61
  // in a chain. Nested(9900) is stopped by the bracket limit.
  struct Case {
    std::string json;
    std::string expected;
  } cases[] = {
      // About 9,900 levels overflowed the stack of the recursive builder.
      {R"({"objects": [)" + Nested(9900) + "]}", ": /objects/0/children/0/children/0/children/0/"},
      {R"({"objects": [)" + Nested(9900) + "]}", "nested deeper than 128 arrays and objects"},
      // Physics walks parent chains of at most 64.
      {R"({"objects": [)" + Nested(60) + "]}", "objects nested deeper than 48 transforms"},
      {R"({"objects": [{"prefab": "prefabs/D5"}]})", "objects nested deeper than 48 transforms"},
      {R"({"objects": [{"prefab": "prefabs/P8"}]})", "more than 100000 objects in one load"},
  };
  for (const Case& c : cases) {
    std::string err = LoadError(c.json);
    // The reason is checked apart from the file here, because a limit can be passed while a prefab
    // is being expanded, and the message then starts with that prefab's name.
    EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err.substr(0, 400) << "\nwanted: " << c.expected;
    // The place is in the scene, or in the prefab file that went too far.
    EXPECT_TRUE(err.rfind(file, 0) == 0 || err.rfind("prefabs/", 0) == 0) << err.substr(0, 200);
  }
  // Just inside the limits loads.
  dir.Write("scenes/First.json", R"({"objects": [)" + Nested(47) + "]}");
  // 47 wrappers and a leaf make 48 transforms, exactly the limit. This load succeeds and replaces
  // "Keep", so it has to come after the loop over LoadError.
  EXPECT_TRUE(engine->scenes().LoadSceneNow("First"));
}

TEST_F(HostileInputTest, PrefabOverridesAndAssetPathsAreTypeChecked) {
  const std::string file = dir.File("scenes/First.json");
  dir.Write("prefabs/Box.json", R"({"root": {"name": "Box", "components": [{"type": "Probe"}],
                                    "children": [{"name": "Lid"}]}})");
  // A directory with the name of a prefab file: the path exists, but there is no file to read.
  std::filesystem::create_directories(dir.File("prefabs/Folder.json"));
  // Each override has one wrong key or value, and the pointer must lead to that key and not just
  // to the override. The number 1 for "enabled" is refused too: it isn't taken as true.
  struct Case {
    std::string json;
    std::string expected;
  } cases[] = {
      {R"({"objects": [{"prefab": "prefabs/Box", "overrides": [{"path": 3}]}]})",
       ": /objects/0/overrides/0/path: expected a path string"},
      {R"({"objects": [{"prefab": "prefabs/Box", "overrides": [{"path": "Lid", "active": "no"}]}]})",
       ": /objects/0/overrides/0/active: expected a boolean"},
      {R"({"objects": [{"prefab": "prefabs/Box", "overrides": [{"name": 7}]}]})",
       ": /objects/0/overrides/0/name: expected a string"},
      {R"({"objects": [{"prefab": "prefabs/Box", "overrides": [{"component": "Probe", "enabled": 1}]}]})",
       ": /objects/0/overrides/0/enabled: expected a boolean"},
      {R"({"objects": [{"prefab": "prefabs/Box", "overrides": [{"pth": "Lid"}]}]})",
       ": /objects/0/overrides/0/pth: unknown key of an override"},
      // A folder where a file should be: reading it threw from inside the stream library.
      {R"({"objects": [{"prefab": "prefabs/Folder.json"}]})", ": /objects/0/prefab: "},
  };
  for (const Case& c : cases) {
    std::string err = LoadError(c.json);
    EXPECT_NE(err.find(file + c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
  }
  // The table above pins just the place of this error, so the reason is checked here.
  EXPECT_NE(LoadError(R"({"objects": [{"prefab": "prefabs/Folder.json"}]})").find("not a regular file"),
            std::string::npos);
}

TEST(DataFileTest, ReadersReportEveryFailureOfTheLibrary) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("folder"));
  nlohmann::json doc;
  std::string error;
  // The last argument is the name to show in messages; the error starts with "x.json" although the
  // path read is that of the folder.
  EXPECT_FALSE(DataFile::ReadJson(dir.File("folder"), doc, error, "x.json"));
  EXPECT_EQ(error, "x.json: not a regular file");
  EXPECT_FALSE(DataFile::ReadJson(dir.File("none"), doc, error, "none.json"));
  EXPECT_EQ(error, "none.json: cannot open file");
  // An empty expected text marks input that must parse. The 129 brackets are one over the limit
  // and are never closed: the message must give a deep pointer, not the "/" of a syntax error. The
  // last text has 1 + 120 = 121 open arrays and is accepted.
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"[1e999]", "f.json: /: not valid JSON (number overflow parsing '1e999'"},
      {"{\"a\": \"\xff\"}", "f.json: /: not valid JSON (parse error"},
      {std::string(129, '['), "f.json: /0/0/0/"},
      {"{\"k\": " + std::string(200, '[') + std::string(200, ']') + "}", "f.json: /k/0/0"},
      {"[\"[[[[\", " + std::string(120, '[') + std::string(120, ']') + "]", ""},
  };
  for (const Case& c : cases) {
    // Without this, a message left by the case before could pass for this one's.
    error.clear();
    const bool ok = DataFile::ParseJson(c.text, "f.json", doc, error);
    EXPECT_EQ(ok, c.expected.empty()) << c.text.substr(0, 40);
    // Tests for a prefix, as the library's own words follow. With an empty expected text this
    // holds for any error, so the accepted case rests on the check of ok.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    // Every message is itself valid UTF-8, ready for JSON output.
    EXPECT_NO_THROW((void)nlohmann::json(error).dump());
  }
}

TEST(DataFileTest, PrintableReplacesOnlyBadBytes) {
  // Each byte that is no part of valid UTF-8 turns into one U+FFFD, written ef bf bd, so three bad
  // bytes give three marks; valid sequences such as c3 a9 pass unchanged. The literals are split
  // before "b" because b is a hex digit and would be read as part of the \xff escape.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"a\xff" "b", "a\xef\xbf\xbd" "b"},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},             // overlong '/'
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},             // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(DataFile::Printable(c.in), c.out);
  // Dump gives quoted JSON text with the same replacement, where the library's own dump would
  // throw on the byte ff by default.
  EXPECT_EQ(DataFile::Dump(nlohmann::json("a\xff")), "\"a\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace sniper::test
