/*
 * Checks how animator controllers are read from JSON text, from files and through a component's
 * reflected field, and how a track is sampled with a remembered position. The load tests pass text
 * or a path to AnimatorController, expect null for a refused one, and compare the error string
 * with the expected report. They run without the engine fixture, whereas the shipped controllers
 * need it for the assets folder and for an Animator to read into. The track test builds its keys
 * by hand and compares two ways of evaluating them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Reflection.h"
#include "tests/anim/AnimTestUtil.h"

namespace sniper::test {
namespace {

// Splits a report at its newlines. getline yields no extra entry for a final newline, so "a\nb"
// and "a\nb\n" both give two lines, and an empty report gives none.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The paths in the expected lines count from zero: /keys/1 is the second key. A new row has to
// spell out its line in full, file name included, because lines are compared whole.
struct BadCase {
  const char* what;
  const char* json;
  const char* error;  // one whole line of the report
};

// Each controller is wrong in one way; the report must point at the value.
const BadCase kBadCases[] = {
    {"unknown parameter in a condition",
     R"({"states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Fire"}]}]})",
     "anim/x.json: /transitions/0/conditions/0/parameter: unknown parameter 'Fire'"},
    {"unknown source state",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "Idle", "to": "A", "hasExitTime": true}]})",
     "anim/x.json: /transitions/0/from: unknown state 'Idle'"},
    {"comparison on a bool",
     R"({"parameters": [{"name": "Aim", "type": "Bool"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Aim", "mode": "Greater", "threshold": 1}]}]})",
     "anim/x.json: /transitions/0/conditions/0/mode: mode 'Greater' does not apply to Bool parameter 'Aim'"},
    {"int comparison without threshold",
     R"({"parameters": [{"name": "AnimState", "type": "Int"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "AnimState", "mode": "Equals"}]}]})",
     "anim/x.json: /transitions/0/conditions/0/threshold: missing"},
    {"fractional int threshold",
     R"({"parameters": [{"name": "AnimState", "type": "Int"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "AnimState", "mode": "Equals", "threshold": 1.5}]}]})",
     "anim/x.json: /transitions/0/conditions/0/threshold: expected an integer, found a number"},
    {"transition that could never wait",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
     "anim/x.json: /transitions/0: a transition needs conditions or an exit time"},
    {"exit time without hasExitTime",
     R"({"parameters": [{"name": "T", "type": "Trigger"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "exitTime": 0.5, "conditions": [{"parameter": "T"}]}]})",
     "anim/x.json: /transitions/0/exitTime: set, but hasExitTime is false"},
    {"misspelt key",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "hasExitTme": true}]})",
     "anim/x.json: /transitions/0/hasExitTme: unknown key 'hasExitTme'"},
    {"duplicate state",
     R"({"states": [{"name": "A"}, {"name": "A"}]})",
     "anim/x.json: /states/1/name: state 'A' is declared twice"},
    {"no states", R"({"states": []})", "anim/x.json: /states: a controller needs at least one state"},
    {"keys out of order",
     R"({"states": [{"name": "A", "tracks": [{"property": "localPosition",
         "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 1, 0]}]}]}]})",
     "anim/x.json: /states/0/tracks/0/keys/1/time: keys must be in time order"},
    {"key past the state's length",
     R"({"states": [{"name": "A", "length": 1, "tracks": [{"property": "localScale",
         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [2, 2, 2]}]}]}]})",
     "anim/x.json: /states/0/tracks/0/keys/1: key time 2 is past the state's length 1"},
    {"vector of two",
     R"({"states": [{"name": "A", "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}]}]}]})",
     "anim/x.json: /states/0/tracks/0/keys/0/value: expected [x, y, z], found an array"},
    {"speed parameter that is not a float",
     R"({"parameters": [{"name": "Fire", "type": "Trigger"}], "states": [{"name": "A", "speedParameter": "Fire"}]})",
     "anim/x.json: /states/0/speedParameter: parameter 'Fire' is not a Float"},
    {"trigger with a default",
     R"({"parameters": [{"name": "Fire", "type": "Trigger", "default": true}], "states": [{"name": "A"}]})",
     "anim/x.json: /parameters/0/default: a Trigger has no default"},
    {"unknown default state",
     R"({"states": [{"name": "A"}], "defaultState": "Idle"})", "anim/x.json: /defaultState: unknown state 'Idle'"},
    {"event past the end",
     R"({"states": [{"name": "A", "length": 0.5, "events": [{"time": 0.75, "function": "OnShell"}]}]})",
     "anim/x.json: /states/0/events/0/time: must be within the state's length 0..0.5"},
};

TEST(AnimatorControllerLoad, BadControllersNameTheFileAndTheValue) {
  for (const BadCase& c : kBadCases) {
    // A new string for each row, so a line reported for an earlier row can't satisfy this one.
    std::string error;
    auto controller = AnimatorController::FromText(c.json, "anim/x.json", error);
    EXPECT_EQ(controller, nullptr) << c.what;
    // Contains accepts further lines beside the expected one, so a row still passes if its mistake
    // sets off a second complaint.
    EXPECT_THAT(Lines(error), ::testing::Contains(std::string(c.error))) << c.what << "\nreport:\n" << error;
  }
}

TEST(AnimatorControllerLoad, ReportsEveryProblemOfAFile) {
  std::string error;
  // State A has a bad speed but must still count as declared: the transitions that name it add no
  // "unknown state 'A'" lines. Loading also has to go on past the first problem to reach the other
  // two.
  auto c = AnimatorController::FromText(
      R"({"states": [{"name": "A", "speed": "fast"}],
          "transitions": [{"from": "A", "to": "B", "hasExitTime": true}, {"from": "A", "to": "A", "duration": -1, "hasExitTime": true}]})",
      "anim/x.json", error);
  EXPECT_EQ(c, nullptr);
  // The whole list is compared, so an extra line fails as well, and so does a changed order:
  // states come first, then transitions by index.
  EXPECT_EQ(Lines(error), (std::vector<std::string>{
                              "anim/x.json: /states/0/speed: expected a number, found a string",
                              "anim/x.json: /transitions/0/to: unknown state 'B'",
                              "anim/x.json: /transitions/1/duration: must be >= 0",
                          }));
}

TEST(AnimatorControllerLoad, BadFilesOnDiskAndBadJson) {
  std::string error;
  // The first path is the one opened on disk; the second is the short name that must head the
  // report, so messages don't depend on where the test data lies.
  EXPECT_EQ(AnimatorController::LoadFile(std::string(SNIPER_TEST_DATA_DIR) + "/anim/broken_transition.json",
                                         "anim/broken_transition.json", error),
            nullptr);
  EXPECT_EQ(error, "anim/broken_transition.json: /transitions/2/to: unknown state 'Reload'");

  EXPECT_EQ(AnimatorController::LoadFile(std::string(SNIPER_TEST_DATA_DIR) + "/anim/none.json", "anim/none.json", error),
            nullptr);
  EXPECT_EQ(error, "anim/none.json: cannot open file");

  EXPECT_EQ(AnimatorController::FromText("{\"states\": [", "anim/cut.json", error), nullptr);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The rest of
  // the parser's message is left open.
  EXPECT_EQ(error.rfind("anim/cut.json: /: not valid JSON (parse error at line 1", 0), 0u) << error;
}

class ShippedControllers : public EngineFixture {};

// Every controller under assets/anim loads through the asset loader, as a
// scene field would load it.
TEST_F(ShippedControllers, AllLoadAndAnimatorFieldsReadThem) {
  // Counts the controllers tried, since a folder without any .json file would otherwise pass with
  // nothing checked. Subfolders are not entered.
  int seen = 0;
  for (auto& entry : std::filesystem::directory_iterator(engine->assetsDir() + "/anim")) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    // Rebuilds the path relative to the assets folder, the form a scene field holds, instead of
    // using the full path from the directory entry.
    std::string path = "anim/" + entry.path().filename().string(), error;
    auto c = Assets::Load<AnimatorController>(path, &error);
    EXPECT_NE(c, nullptr) << error;
  }
  EXPECT_GT(seen, 0);

  // Goes through reflection as scene loading does: find the type by name, then the field, then let
  // the field's type read JSON into the address that access returns.
  const TypeInfo* info = TypeRegistry::Find("Animator");
  ASSERT_NE(info, nullptr);
  const FieldInfo* field = info->FindField("runtimeAnimatorController");
  ASSERT_NE(field, nullptr);
  Animator* a = Make("Weapon")->AddComponent<Animator>();
  LoadContext ctx("scenes/Test.json");
  EXPECT_TRUE(field->type->read(field->access(a), Json("anim/sniper_rifle.json"), ctx, "/fields/runtimeAnimatorController"));
  ASSERT_NE(a->runtimeAnimatorController, nullptr);
  EXPECT_TRUE(a->HasParameter("Fire"));
  // No Update has run since the field was set, so the animator has to answer from the new
  // controller straight away.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Ready"));

  EXPECT_FALSE(field->type->read(field->access(a), Json("anim/missing.json"), ctx, "/fields/runtimeAnimatorController"));
  // The same context served both reads, so exactly one error also shows that the good path before
  // it recorded none.
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("anim/missing.json"), std::string::npos) << ctx.errors[0];
}

// Sampling from the segment found last must give what a fresh search gives,
// bit for bit, however time moves: on, back, in jumps, onto keys and across
// keys that share a time.
TEST(TransformTrack, SamplingFromTheLastSegmentMatchesAFreshSearch) {
  TransformTrack track;
  // The two keys at 0.25 make a jump from (-1, 0, 2) to (5, 5, 5) across a segment of no length.
  // The times below land on it twice, and also fall outside the keys at -0.5 and 1.2.
  track.keys = {{0.0f, {0, 0, 0}}, {0.1f, {1, 2, 3}}, {0.25f, {-1, 0, 2}}, {0.25f, {5, 5, 5}},
                {0.4f, {0.5f, -2, 1}}, {0.9f, {3, 3, -3}}, {1.0f, {0, 1, 0}}};
  const float times[] = {0.0f,  0.01f, 0.05f, 0.1f,  0.12f, 0.2f, 0.25f, 0.26f, 0.3f, 0.39f, 0.4f,
                         0.41f, 0.95f, 1.0f,  1.2f,  0.97f, 0.5f, 0.05f, 0.25f, 0.6f, -0.5f, 0.33f};
  // Kept outside the loop so that each sample starts from the segment the previous one left, such
  // as the step back from 0.97 to 0.5. Resetting it per sample would leave the reuse untested.
  uint32_t hint = 0;
  for (float t : times) {
    const Vec3 fresh = track.Evaluate(t), kept = track.Evaluate(t, hint);
    // Comparing bytes is stricter than ==, which would accept -0 for +0.
    EXPECT_EQ(std::memcmp(&fresh, &kept, sizeof(Vec3)), 0) << "at " << t;
  }
  // The seven keys have indices 0 to 6, so 7 is just past the end and 1000 far past it; neither
  // may be used as an index unchecked. Time 0.3 lies a third of the way from the second 0.25 key
  // to the 0.4 key.
  for (uint32_t bad : {0u, 3u, 7u, 1000u}) {  // a stale hint (from another track) is searched past
    // Set again for each value, since the call before may have moved the hint to the right
    // segment.
    hint = bad;
    const Vec3 fresh = track.Evaluate(0.3f), kept = track.Evaluate(0.3f, hint);
    EXPECT_EQ(std::memcmp(&fresh, &kept, sizeof(Vec3)), 0) << "hint " << bad;
  }
}

}  // namespace
}  // namespace sniper::test
