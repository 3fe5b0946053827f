// The house-ad network's settings: the --ads words (a scenario's "ads" list)
// and the settings file. A bad word or file names its place and leaves the
// settings as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/AdNetworkSettings.h"
#include "tests/support/EngineFixture.h"

namespace sniper {
namespace {

using Json = nlohmann::json;
using test::TempDir;

// Every field, so that "nothing changed" compares the whole record.
bool Same(const AdNetworkSettings& a, const AdNetworkSettings& b) {
  // Exact comparison of the floats works because the values set in these tests, such as 0.25 and
  // 0.5, are exact in binary and untouched fields hold the same defaults. A field added to the
  // settings has to be added here as well, or the "changes nothing" tests will not notice it.
  for (size_t i = 0; i < kAdKinds; ++i)
    if (a.kinds[i].fillRate != b.kinds[i].fillRate || a.kinds[i].loadFailures != b.kinds[i].loadFailures ||
        a.kinds[i].showFailures != b.kinds[i].showFailures)
      return false;
  return a.latency == b.latency && a.earlyClose == b.earlyClose && a.videoSeconds == b.videoSeconds &&
         a.closeAfter == b.closeAfter;
}

// Expected records are the defaults plus one change, so the cases name only what a word should
// alter and keep working if a default value changes.
AdNetworkSettings Expect(const std::function<void(AdNetworkSettings&)>& change) {
  AdNetworkSettings s;
  change(s);
  return s;
}

TEST(AdNetworkSettings, KindNamesReadBack) {
  // The cast relies on the kinds being numbered from 0 to kAdKinds - 1 without gaps.
  for (size_t i = 0; i < kAdKinds; ++i) {
    const AdKind kind = static_cast<AdKind>(i);
    AdKind read = AdKind::Banner;
    // `read` starts as Banner, so for that kind the equality below would hold even if nothing were
    // written; there the returned true is what counts.
    ASSERT_TRUE(AdNetworkSettings::ParseKind(AdNetworkSettings::KindName(kind), read));
    EXPECT_EQ(read, kind);
  }
  AdKind read = AdKind::Banner;
  EXPECT_FALSE(AdNetworkSettings::ParseKind("video", read));
}

TEST(AdNetworkSettings, EveryWordSetsItsSetting) {
  using K = AdKind;
  // A word about fill or failures changes every kind unless a ':' and a comma-separated list of
  // kinds follow it, after the value if there is one, as in "fill=0:interstitial". "fill=1" has to
  // equal the untouched defaults, which fixes the default fill rate at 1. The limits themselves
  // are accepted: 0 and 60 for latency, 1 and 600 for video.
  struct Case {
    const char* word;
    AdNetworkSettings want;
  } cases[] = {
      {"no-fill", Expect([](auto& s) { for (auto& k : s.kinds) k.fillRate = 0; })},
      {"no-fill:rewarded", Expect([](auto& s) { s.of(K::Rewarded).fillRate = 0; })},
      {"no-fill:banner,app-open", Expect([](auto& s) { s.of(K::Banner).fillRate = 0; s.of(K::AppOpen).fillRate = 0; })},
      {"fill=0.25", Expect([](auto& s) { for (auto& k : s.kinds) k.fillRate = 0.25f; })},
      {"fill=0:interstitial", Expect([](auto& s) { s.of(K::Interstitial).fillRate = 0; })},
      {"fill=1", AdNetworkSettings()},
      {"load-fail", Expect([](auto& s) { for (auto& k : s.kinds) k.loadFailures = true; })},
      {"load-fail:rewarded-interstitial", Expect([](auto& s) { s.of(K::RewardedInterstitial).loadFailures = true; })},
      {"show-fail", Expect([](auto& s) { for (auto& k : s.kinds) k.showFailures = true; })},
      {"show-fail:rewarded", Expect([](auto& s) { s.of(K::Rewarded).showFailures = true; })},
      {"early-close", Expect([](auto& s) { s.earlyClose = true; })},
      {"latency=0", Expect([](auto& s) { s.latency = 0; })},
      {"latency=60", Expect([](auto& s) { s.latency = 60; })},
      {"video=1", Expect([](auto& s) { s.videoSeconds = 1; })},
      {"video=600", Expect([](auto& s) { s.videoSeconds = 600; })},
      {"close-after=0.5", Expect([](auto& s) { s.closeAfter = 0.5f; })},
      {"default", AdNetworkSettings()},
  };
  for (const Case& c : cases) {
    // A fresh record for each word, since words add up on the same one.
    AdNetworkSettings s;
    std::string problem;
    EXPECT_TRUE(s.ApplyWord(c.word, problem)) << c.word << ": " << problem;
    // The whole record is compared, so a word that sets its own field but also disturbs another
    // fails.
    EXPECT_TRUE(Same(s, c.want)) << c.word << " gives " << s.Describe();
  }
}

TEST(AdNetworkSettings, WordsAddUpAndDefaultStartsAgain) {
  AdNetworkSettings s;
  std::string problem;
  // Each word touches a different setting, so the checks below fail if a later word drops what an
  // earlier one set.
  for (const char* word : {"no-fill:rewarded", "show-fail:interstitial", "early-close", "latency=2"})
    ASSERT_TRUE(s.ApplyWord(word, problem)) << word << ": " << problem;
  EXPECT_EQ(s.of(AdKind::Rewarded).fillRate, 0.0f);
  EXPECT_TRUE(s.of(AdKind::Interstitial).showFailures);
  // The show failure was asked for interstitials only and must not spread to the kind named by
  // another word.
  EXPECT_FALSE(s.of(AdKind::Rewarded).showFailures);
  EXPECT_TRUE(s.earlyClose);
  EXPECT_EQ(s.latency, 2.0f);
  // "default" clears all four earlier words at once, the per-kind ones included.
  ASSERT_TRUE(s.ApplyWord("default", problem));
  EXPECT_TRUE(Same(s, AdNetworkSettings()));
}

TEST(AdNetworkSettings, BadWordsSayWhyAndChangeNothing) {
  // The problem is matched as a part of the message, so some cases give only its beginning. A
  // trailing comma counts as one more kind with an empty name. "nan" and "inf" are refused as not
  // being numbers, while 61 is a number just past the limit. "latency=1:banner" has a good value
  // and fails only for its kind list.
  struct Case {
    const char* word;
    const char* problem;
  } cases[] = {
      {"nofill", "'nofill' is not an ads setting (no-fill, fill=F, load-fail, show-fail, early-close, latency=S, "
                 "video=S, close-after=S, default)"},
      {"", "'' is not an ads setting"},
      {"no-fill:video", "'video' is not an ad kind (banner, interstitial, rewarded, rewarded-interstitial, app-open)"},
      {"no-fill:rewarded,", "'' is not an ad kind"},
      {"fill", "'fill' needs a value ('fill=N')"},
      {"fill=", "'fill' needs a value ('fill=N')"},
      {"fill=1.5", "'1.5' is outside 0 to 1"},
      {"fill=-0.1", "'-0.1' is outside 0 to 1"},
      {"fill=half", "'half' is not a number"},
      {"fill=0.5x", "'0.5x' is not a number"},
      {"fill=nan", "'nan' is not a number"},
      {"latency=61", "'61' is outside 0 to 60"},
      {"latency=inf", "'inf' is not a number"},
      {"video=0", "'0' is outside 1 to 600"},
      {"close-after=-1", "'-1' is outside 0 to 60"},
      {"early-close=1", "'early-close' takes no value"},
      {"no-fill=1", "'no-fill' takes no value"},
      {"early-close:rewarded", "'early-close' applies to every kind; it takes no ':kind'"},
      {"latency=1:banner", "'latency' applies to every kind; it takes no ':kind'"},
  };
  for (const Case& c : cases) {
    AdNetworkSettings s;
    std::string problem;
    // Starting from a changed record matters: a bad word that reset the settings to their defaults
    // would go unnoticed if they were at their defaults already.
    ASSERT_TRUE(s.ApplyWord("no-fill:rewarded", problem));
    const AdNetworkSettings before = s;
    EXPECT_FALSE(s.ApplyWord(c.word, problem)) << c.word;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.word << ": " << problem;
    EXPECT_TRUE(Same(s, before)) << c.word << " changed the settings to " << s.Describe();
  }
}

TEST(AdNetworkSettings, FileSetsTheSameSettingsByName) {
  TempDir dir;
  // The top-level fillRate and showFailures apply to every kind, and "kinds" then overrides single
  // fields. Rewarded gets fill rate 0 in place of 0.5, and app-open turns the common show failure
  // off again.
  dir.Write("ads.json", R"({"latency": 0.5, "earlyClose": true, "videoSeconds": 8, "closeAfter": 1,
                            "fillRate": 0.5, "showFailures": true,
                            "kinds": {"rewarded": {"fillRate": 0, "loadFailures": true},
                                      "app-open": {"showFailures": false}}})");
  AdNetworkSettings s;
  std::string error;
  ASSERT_TRUE(s.ApplyFile(dir.File("ads.json"), error)) << error;
  EXPECT_EQ(s.latency, 0.5f);
  EXPECT_TRUE(s.earlyClose);
  EXPECT_EQ(s.videoSeconds, 8.0f);
  EXPECT_EQ(s.closeAfter, 1.0f);
  // Banner is not listed under "kinds", so it shows the common values, and the load failure given
  // to rewarded must not reach it.
  EXPECT_EQ(s.of(AdKind::Banner).fillRate, 0.5f);
  EXPECT_TRUE(s.of(AdKind::Banner).showFailures);
  EXPECT_FALSE(s.of(AdKind::Banner).loadFailures);
  EXPECT_EQ(s.of(AdKind::Rewarded).fillRate, 0.0f);  // the kind's own value wins over the common one
  EXPECT_TRUE(s.of(AdKind::Rewarded).loadFailures);
  // An explicit false overrides the common true; it is not treated like an absent field.
  EXPECT_FALSE(s.of(AdKind::AppOpen).showFailures);
}

TEST(AdNetworkSettings, MissingFileIsNoError) {
  TempDir dir;
  AdNetworkSettings s;
  std::string error;
  // Success is also the answer when there is no file, so a caller cannot tell from the result
  // whether one was read.
  EXPECT_TRUE(s.ApplyFile(dir.File("none.json"), error)) << error;
  EXPECT_TRUE(Same(s, AdNetworkSettings()));
}

TEST(AdNetworkSettings, BadFilesNameTheFileAndThePlace) {
  // The place is the path of keys from the root, such as /kinds/rewarded/fillRate, and "/" alone
  // is the whole document. Types are strict: 1 is not taken for true, and null is an error, not an
  // absent setting. Misspelled keys are refused too, at the top and inside a kind.
  struct Case {
    const char* text;
    const char* error;  // after "FILE: "
  } cases[] = {
      {R"([1, 2])", "/: must be an object"},
      {R"({"latency": "fast"})", "/latency: must be a number"},
      {R"({"latency": 61})", "/latency: must be 0 to 60"},
      {R"({"videoSeconds": 0})", "/videoSeconds: must be 1 to 600"},
      {R"({"closeAfter": -2})", "/closeAfter: must be 0 to 60"},
      {R"({"earlyClose": 1})", "/earlyClose: must be true or false"},
      {R"({"fillRate": 2})", "/fillRate: must be 0 to 1"},
      {R"({"loadFailures": "yes"})", "/loadFailures: must be true or false"},
      {R"({"showFailures": null})", "/showFailures: must be true or false"},
      {R"({"latancy": 1})", "/latancy: unknown setting"},
      {R"({"kinds": []})", "/kinds: must be an object of ad kinds"},
      {R"({"kinds": {"video": {}}})", "/kinds/video: not an ad kind"},
      {R"({"kinds": {"rewarded": 0}})", "/kinds/rewarded: must be an object"},
      {R"({"kinds": {"rewarded": {"fillRate": -1}}})", "/kinds/rewarded/fillRate: must be 0 to 1"},
      {R"({"kinds": {"banner": {"latency": 1}}})", "/kinds/banner/latency: unknown setting (fillRate, loadFailures, showFailures)"},
      {R"({"kinds": {"banner": {"showFailures": 3}}})", "/kinds/banner/showFailures: must be true or false"},
      // Good settings before the bad one are not kept either.
      {R"({"fillRate": 0.5, "latency": 99})", "/latency: must be 0 to 60"},
      {R"({"latency": 2, "kinds": {"rewarded": {"loadFailures": true}, "video": {}}})", "/kinds/video: not an ad kind"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // Each round overwrites the same file, so only the text of the current case is read.
    dir.Write("ads.json", c.text);
    const std::string file = dir.File("ads.json");
    AdNetworkSettings s;
    std::string error;
    // As with the bad words, the record starts away from its defaults so that a reset would show
    // as a change.
    ASSERT_TRUE(s.ApplyWord("early-close", error));
    const AdNetworkSettings before = s;
    EXPECT_FALSE(s.ApplyFile(file, error)) << c.text;
    // rfind with position 0 tests for a prefix: the error has to begin with the file name and the
    // expected place, but may say more after them.
    EXPECT_EQ(error.rfind(file + ": " + c.error, 0), 0u) << c.text << ": " << error;
    EXPECT_TRUE(Same(s, before)) << c.text << " changed the settings to " << s.Describe();
  }
  // Text that is not JSON names the file too.
  dir.Write("ads.json", "{\"latency\": ");
  // The text stops after the colon, so parsing itself fails. Only the file name is looked for, as
  // no place inside the document is expected.
  AdNetworkSettings s;
  std::string error;
  EXPECT_FALSE(s.ApplyFile(dir.File("ads.json"), error));
  EXPECT_NE(error.find(dir.File("ads.json")), std::string::npos) << error;
  EXPECT_TRUE(Same(s, AdNetworkSettings()));
}

TEST(AdNetworkSettings, DefaultFileFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // `old` only tells whether the variable was set, which an empty `saved` could not.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/sniper-config", 1);
  EXPECT_EQ(AdNetworkSettings::DefaultFile(), "/tmp/sniper-config/sniper/ads.json");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  // The fallback path depends on the machine, so only its ending is looked for.
  EXPECT_NE(AdNetworkSettings::DefaultFile().find("/.config/sniper/ads.json"), std::string::npos);
  // The environment belongs to the whole process, so it is put back for later tests. The checks
  // above are EXPECT and not ASSERT, so this is reached even when one of them fails.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace sniper
