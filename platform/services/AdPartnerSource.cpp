/*
 * Stores a partner's privacy values as plain strings and derives consent by comparing one of them.
 */
#include "platform/services/AdPartnerSource.h"

#include <utility>

namespace sniper {

AdPartnerSource::AdPartnerSource(std::string name, std::string consentKey, std::string consentYes)
    : name_(std::move(name)), consentKey_(std::move(consentKey)), consentYes_(std::move(consentYes)) {}

void AdPartnerSource::Set(const std::string& key, const std::string& value) { values_[key] = value; }

std::string AdPartnerSource::Get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

// The match is exact: a bool stored as "true" does not meet a consentYes_ of "1".
bool AdPartnerSource::consented() const { return Get(consentKey_) == consentYes_; }

}  // namespace sniper
