#pragma once
// One of the house network's four partner sources. Each serves its own
// cards and keeps the privacy values the game gives it, each in its own
// words (a consent flag, a consent status, metadata); its consent value says
// which of them means "the player agreed". A source serves personalised
// cards only with that value and a request that does not ask for
// non-personalised ads; a source told the user is age-restricted serves
// nothing.
#include <map>
#include <string>

namespace sniper {

class AdPartnerSource {
 public:
  AdPartnerSource(std::string name, std::string consentKey, std::string consentYes);

  const std::string& name() const { return name_; }
  const std::string& consentKey() const { return consentKey_; }

  // The privacy values, as the source names them.
  void Set(const std::string& key, const std::string& value);
  void Set(const std::string& key, bool value) { Set(key, std::string(value ? "true" : "false")); }
  // Empty when never set.
  std::string Get(const std::string& key) const;
  const std::map<std::string, std::string>& values() const { return values_; }

  bool consented() const;
  bool ageRestricted() const { return Get(kAgeRestricted) == "true"; }

  static constexpr const char* kAgeRestricted = "age_restricted_user";

 private:
  std::string name_;
  std::string consentKey_;
  std::string consentYes_;
  std::map<std::string, std::string> values_;
};

}  // namespace sniper
