#pragma once
// Settings that apply to every ad request of the network: the devices that
// get test ads and whether the requests are treated as child-directed
// (children's requests get no gun cards).
#include <string>
#include <vector>

namespace sniper {

enum class TagForChildDirectedTreatment { Unspecified, True, False };

class RequestConfiguration {
 public:
  static constexpr const char* kSimulatorId = "SIMULATOR";  // the emulator's test-device identifier

  std::vector<std::string> testDeviceIds;
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;

  bool childDirected() const { return tagForChildDirectedTreatment == TagForChildDirectedTreatment::True; }
  static const char* TagName(TagForChildDirectedTreatment tag);  // "unspecified", "true", "false"
};

}  // namespace sniper
