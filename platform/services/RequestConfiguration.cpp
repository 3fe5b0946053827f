/*
 * Turns the child-directed tag into a lowercase word, with "?" for a value outside the three
 * enumerators.
 */
#include "platform/services/RequestConfiguration.h"

namespace sniper {

const char* RequestConfiguration::TagName(TagForChildDirectedTreatment tag) {
  switch (tag) {
    case TagForChildDirectedTreatment::Unspecified: return "unspecified";
    case TagForChildDirectedTreatment::True: return "true";
    case TagForChildDirectedTreatment::False: return "false";
  }
  return "?";
}

}  // namespace sniper
