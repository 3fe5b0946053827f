/*
 * Reads the ad network's settings from single words or from JSON, and describes them as text. Both
 * readers apply the same ranges and report a problem as false plus a message, leaving the settings
 * as they were. A word edits the settings directly, after its checks have passed; a JSON document
 * edits a copy that replaces them at the end. Either way values not mentioned are kept, so sources
 * can be layered and the later one wins.
 */
#include "platform/services/AdNetworkSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/StdCompat.h"

namespace sniper {
namespace {

// Indexed by the value of AdKind, so the order must match the enum. KindName does no bounds check.
constexpr std::array<const char*, kAdKinds> kKindNames = {"banner", "interstitial", "rewarded",
                                                          "rewarded-interstitial", "app-open"};

// Accepts text only if all of it is one finite number within lo to hi, both included. "0.5x" fails
// because parsing stops before the end. out is written on success only, so callers can pass a live
// setting directly.
bool ParseNumber(const std::string& text, float lo, float hi, float& out, std::string& problem) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = FloatFromChars(text.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v)) {
    problem = "'" + text + "' is not a number";
    return false;
  }
  if (v < lo || v > hi) {
    problem = Str("'", text, "' is outside ", lo, " to ", hi);
    return false;
  }
  out = v;
  return true;
}

}  // namespace

const char* AdNetworkSettings::KindName(AdKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

bool AdNetworkSettings::ParseKind(const std::string& name, AdKind& out) {
  for (size_t i = 0; i < kAdKinds; ++i)
    if (name == kKindNames[i]) {
      out = static_cast<AdKind>(i);
      return true;
    }
  return false;
}

// Applies one word of the form head=value:kind,kind. For "fill=0.5:banner,rewarded" the colon
// splits off the kinds, then the equals sign splits "fill" from "0.5". Words build on each other
// in order: "no-fill" then "fill=0.5:banner" leaves the banner at 0.5 and the other kinds at 0,
// while "default" discards what came before it.
bool AdNetworkSettings::ApplyWord(const std::string& word, std::string& problem) {
  std::string head = word, value, kindList;
  if (size_t colon = head.find(':'); colon != std::string::npos) {
    kindList = head.substr(colon + 1);
    head = head.substr(0, colon);
  }
  if (size_t eq = head.find('='); eq != std::string::npos) {
    value = head.substr(eq + 1);
    head = head.substr(0, eq);
  }
  std::vector<AdKind> targets;
  // A missing or empty kind list means every kind.
  if (!kindList.empty()) {
    size_t start = 0;
    // The test allows start to equal the size, so a trailing comma as in "banner," gives one more,
    // empty name, which is then rejected.
    while (start <= kindList.size()) {
      size_t comma = kindList.find(',', start);
      const std::string name = kindList.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      AdKind kind;
      if (!ParseKind(name, kind)) {
        problem = "'" + name + "' is not an ad kind (banner, interstitial, rewarded, rewarded-interstitial, app-open)";
        return false;
      }
      targets.push_back(kind);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } else {
    for (size_t i = 0; i < kAdKinds; ++i) targets.push_back(static_cast<AdKind>(i));
  }
  // Only these four settings exist per kind. A kind list on another word is refused rather than
  // ignored.
  const bool perKind = head == "no-fill" || head == "fill" || head == "load-fail" || head == "show-fail";
  if (!kindList.empty() && !perKind) {
    problem = "'" + head + "' applies to every kind; it takes no ':kind'";
    return false;
  }
  const bool wantsValue = head == "fill" || head == "latency" || head == "video" || head == "close-after";
  // Without this check a bare "fill" would reach ParseNumber and be reported as '' is not a
  // number.
  if (wantsValue && value.empty()) {
    problem = "'" + head + "' needs a value ('" + head + "=N')";
    return false;
  }
  if (!wantsValue && !value.empty()) {
    problem = "'" + head + "' takes no value";
    return false;
  }
  float number = 0;
  if (head == "no-fill") {
    for (AdKind k : targets) of(k).fillRate = 0;
  } else if (head == "fill") {
    if (!ParseNumber(value, 0, 1, number, problem)) return false;
    for (AdKind k : targets) of(k).fillRate = number;
  } else if (head == "load-fail") {
    for (AdKind k : targets) of(k).loadFailures = true;
  } else if (head == "show-fail") {
    for (AdKind k : targets) of(k).showFailures = true;
  } else if (head == "early-close") {
    earlyClose = true;
  } else if (head == "latency") {
    // ParseNumber writes straight into the member, which keeps its old value if the text is
    // refused.
    if (!ParseNumber(value, 0, 60, latency, problem)) return false;
  } else if (head == "video") {
    if (!ParseNumber(value, 1, 600, videoSeconds, problem)) return false;
  } else if (head == "close-after") {
    if (!ParseNumber(value, 0, 60, closeAfter, problem)) return false;
  } else if (head == "default") {
    *this = AdNetworkSettings();
  } else {
    problem = "'" + word +
              "' is not an ads setting (no-fill, fill=F, load-fail, show-fail, early-close, latency=S, video=S, "
              "close-after=S, default)";
    return false;
  }
  return true;
}

// Merges a JSON object into the settings. An unknown key is an error rather than being skipped, so
// a misspelt setting is noticed, and the message names its place, such as
// "/kinds/banner/fillRate".
bool AdNetworkSettings::ApplyJson(const nlohmann::json& doc, const std::string& file, std::string& error) {
  // Edits go to this copy, so an error halfway through the document leaves the current settings
  // untouched.
  AdNetworkSettings out = *this;
  auto fail = [&](const std::string& pointer, const std::string& problem) {
    error = file + ": " + pointer + ": " + problem;
    return false;
  };
  if (!doc.is_object()) return fail("/", "must be an object");
  auto number = [&](const nlohmann::json& j, const std::string& pointer, float lo, float hi, float& dst) {
    if (!j.is_number()) return fail(pointer, "must be a number");
    const double v = j.get<double>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(v >= lo && v <= hi)) return fail(pointer, Str("must be ", lo, " to ", hi));
    dst = static_cast<float>(v);
    return true;
  };
  auto flag = [&](const nlohmann::json& j, const std::string& pointer, bool& dst) {
    if (!j.is_boolean()) return fail(pointer, "must be true or false");
    dst = j.get<bool>();
    return true;
  };
  // Serves both levels: the document itself, with an empty base and every kind as target, and each
  // entry under "kinds", with that one kind. Keys it does not know are passed over at the top
  // level and refused below it.
  auto perKind = [&](const nlohmann::json& obj, const std::string& base, const std::vector<AdKind>& targets) {
    for (auto& [key, value] : obj.items()) {
      const std::string pointer = base + "/" + key;
      if (key == "fillRate") {
        float v = 0;
        if (!number(value, pointer, 0, 1, v)) return false;
        for (AdKind k : targets) out.of(k).fillRate = v;
      } else if (key == "loadFailures" || key == "showFailures") {
        bool v = false;
        if (!flag(value, pointer, v)) return false;
        for (AdKind k : targets) (key == "loadFailures" ? out.of(k).loadFailures : out.of(k).showFailures) = v;
      } else if (base.empty() || base == "") {
        continue;  // a global key, read below
      } else {
        return fail(pointer, "unknown setting (fillRate, loadFailures, showFailures)");
      }
    }
    return true;
  };
  std::vector<AdKind> every;
  for (size_t i = 0; i < kAdKinds; ++i) every.push_back(static_cast<AdKind>(i));
  // The settings for every kind go in before "kinds" is read, so a single kind overrides them
  // wherever it stands in the document. A top-level fillRate of 0.2 with a banner fillRate of 1
  // gives the banner 1 and the rest 0.2.
  if (!perKind(doc, "", every)) return false;
  for (auto& [key, value] : doc.items()) {
    const std::string pointer = "/" + key;
    // Already applied by the pass above.
    if (key == "fillRate" || key == "loadFailures" || key == "showFailures") continue;
    if (key == "latency") {
      if (!number(value, pointer, 0, 60, out.latency)) return false;
    } else if (key == "videoSeconds") {
      if (!number(value, pointer, 1, 600, out.videoSeconds)) return false;
    } else if (key == "closeAfter") {
      if (!number(value, pointer, 0, 60, out.closeAfter)) return false;
    } else if (key == "earlyClose") {
      if (!flag(value, pointer, out.earlyClose)) return false;
    } else if (key == "kinds") {
      if (!value.is_object()) return fail(pointer, "must be an object of ad kinds");
      for (auto& [name, settings] : value.items()) {
        AdKind kind;
        if (!ParseKind(name, kind))
          return fail(pointer + "/" + name,
                      "not an ad kind (banner, interstitial, rewarded, rewarded-interstitial, app-open)");
        if (!settings.is_object()) return fail(pointer + "/" + name, "must be an object");
        // Passes just this kind as the target, so the others keep their values.
        if (!perKind(settings, pointer + "/" + name, {kind})) return false;
      }
    } else {
      return fail(pointer,
                  "unknown setting (latency, videoSeconds, closeAfter, earlyClose, fillRate, loadFailures, "
                  "showFailures, kinds)");
    }
  }
  *this = out;
  return true;
}

// A file that does not exist counts as success and changes nothing, so the settings file is
// optional. One that exists but cannot be read or applied is an error.
bool AdNetworkSettings::ApplyFile(const std::string& file, std::string& error) {
  std::error_code ec;
  // The error_code overload does not throw; if the check itself fails, the file is treated as
  // absent.
  if (!std::filesystem::exists(file, ec)) return true;
  nlohmann::json doc;
  if (!DataFile::ReadJson(file, doc, error)) return false;
  return ApplyJson(doc, file, error);
}

std::string AdNetworkSettings::DefaultFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute path is accepted here; a relative or empty value falls through to HOME, and
  // to the current folder if that is unset or empty too.
  if (xdg && *xdg == '/') return std::string(xdg) + "/sniper/ads.json";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/sniper/ads.json";
}

// Lists the timings in full, but a kind appears only where it departs from full fill without
// failures, for example ", banner fill 0.5".
std::string AdNetworkSettings::Describe() const {
  const AdNetworkSettings d;
  std::string out = Str("latency ", latency, " s, video ", videoSeconds, " s, close after ", closeAfter, " s");
  if (earlyClose) out += ", early close";
  for (size_t i = 0; i < kAdKinds; ++i) {
    const PerKind& k = kinds[i];
    if (k.fillRate != 1.0f) out += Str(", ", kKindNames[i], " fill ", k.fillRate);
    if (k.loadFailures) out += Str(", ", kKindNames[i], " load failures");
    if (k.showFailures) out += Str(", ", kKindNames[i], " show failures");
  }
  (void)d;
  return out;
}

}  // namespace sniper
