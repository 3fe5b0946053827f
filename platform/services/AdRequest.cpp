/*
 * Builds up an ad load's keywords and extras through chained calls and reads them back.
 */
#include "platform/services/AdRequest.h"

namespace sniper {

AdRequest& AdRequest::AddKeyword(const std::string& keyword) {
  keywords.push_back(keyword);
  return *this;
}

AdRequest& AdRequest::AddExtra(const std::string& key, const std::string& value) {
  extras[key] = value;
  return *this;
}

bool AdRequest::nonPersonalised() const {
  auto it = extras.find("npa");
  // Only the exact text "1" counts; "true" or a missing key gives false.
  return it != extras.end() && it->second == "1";
}

std::string AdRequest::Describe() const {
  std::string out = "keywords [";
  for (size_t i = 0; i < keywords.size(); ++i) out += (i ? ", " : "") + keywords[i];
  out += "] extras {";
  bool first = true;
  for (auto& [k, v] : extras) {
    // Map order, so keys come out sorted, not as added.
    out += (first ? "" : ", ") + k + "=" + v;
    first = false;
  }
  return out + "}";
}

}  // namespace sniper
