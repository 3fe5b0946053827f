#pragma once
// How the house-ad network behaves: how often it fills, how long its
// callbacks take, and which failures it plays. Set from a JSON file
// ($XDG_CONFIG_HOME/sniper/ads.json, or --ads-file FILE) and then from
// `--ads WORD` flags (a scenario's "ads" list), so every failure path can be
// played by hand. Words (the ones marked * take ":kind[,kind...]" to apply to
// some kinds only: banner, interstitial, rewarded, rewarded-interstitial,
// app-open):
//   no-fill*           no ad is ever available (a load fails with "No fill")
//   fill=F*            share of loads that get an ad, 0 to 1
//   load-fail*         loads fail with a network error
//   show-fail*         loaded ads fail to show
//   early-close        the viewer closes rewarded videos halfway through
//   latency=S          seconds before each callback arrives (0 to 60)
//   video=S            length of a rewarded video's count-down (1 to 600)
//   close-after=S      seconds before an interstitial's close button shows (0 to 60)
//   default            everything back to the defaults
// The file holds the same settings by name: {"latency": 0.3, "earlyClose":
// true, "videoSeconds": 5, "closeAfter": 3, "fillRate": 1, "loadFailures":
// false, "showFailures": false, "kinds": {"rewarded": {"fillRate": 0}}}.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace sniper {

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr size_t kAdKinds = 5;

class AdNetworkSettings {
 public:
  struct PerKind {
    float fillRate = 1.0f;      // share of loads that fill, 0..1
    bool loadFailures = false;  // loads fail with a network error
    bool showFailures = false;  // shows fail to present
  };
  std::array<PerKind, kAdKinds> kinds{};
  float latency = 0.25f;       // seconds (real time) before a callback arrives
  bool earlyClose = false;     // rewarded videos closed by the viewer halfway
  float videoSeconds = 5.0f;   // a rewarded video's count-down, seconds
  float closeAfter = 3.0f;     // seconds before an interstitial can be closed

  PerKind& of(AdKind kind) { return kinds[static_cast<size_t>(kind)]; }
  const PerKind& of(AdKind kind) const { return kinds[static_cast<size_t>(kind)]; }

  // "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open".
  static const char* KindName(AdKind kind);
  static bool ParseKind(const std::string& name, AdKind& out);

  // One --ads word; false with the problem (the caller names where it came from).
  bool ApplyWord(const std::string& word, std::string& problem);
  // A settings document; false with "file: /json/pointer: problem" and the
  // settings unchanged.
  bool ApplyJson(const nlohmann::json& doc, const std::string& file, std::string& error);
  // A missing file is no error.
  bool ApplyFile(const std::string& file, std::string& error);
  static std::string DefaultFile();  // $XDG_CONFIG_HOME/sniper/ads.json

  // One line for the log: what differs from the defaults.
  std::string Describe() const;
};

}  // namespace sniper
