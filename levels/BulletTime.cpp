/*
 * Stores the current coordinator as a Behaviour reference and casts it to this interface on each
 * request.
 */
#include "levels/BulletTime.h"

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"

namespace sniper {

BulletTime* BulletTime::Current() { return ComponentCast<BulletTime>(current_.Get()); }

void BulletTime::SetCurrent(Behaviour* coordinator) { current_ = coordinator; }

// A late withdrawal by an earlier coordinator leaves its successor in place.
void BulletTime::Withdraw(Behaviour* coordinator) {
  if (current_.Get() == coordinator) current_ = nullptr;
}

}  // namespace sniper
