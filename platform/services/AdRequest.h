#pragma once
// What an ad load asks for: keywords and extra parameters. "npa" = "1" asks
// for non-personalised ads.
#include <map>
#include <string>
#include <vector>

namespace sniper {

class AdRequest {
 public:
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;

  AdRequest& AddKeyword(const std::string& keyword);
  AdRequest& AddExtra(const std::string& key, const std::string& value);
  bool nonPersonalised() const;
  // "keywords [..] extras {..}" for the log.
  std::string Describe() const;
};

}  // namespace sniper
