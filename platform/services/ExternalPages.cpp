/*
 * Keeps one changeable set of addresses for the whole process; StorePage() reads it afresh on each
 * call.
 */
#include "platform/services/ExternalPages.h"

#include "platform/core/Time.h"

namespace sniper {

ExternalPageAddresses& ExternalPages::Current() {
  static ExternalPageAddresses addresses;
  return addresses;
}

std::string ExternalPages::StorePage() { return Current().storeDetails + Application::identifier(); }

}  // namespace sniper
