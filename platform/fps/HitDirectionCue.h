#pragma once
// Where the last hit came from: a HUD arrow on a ring round the middle of
// the screen, pointing towards the enemy that hurt the player, seen from the
// view. It shows at each hit and fades out; hits with no known shooter (a
// fall, an explosion) show none.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class FPSPlayer;
class Graphic;
class RectTransform;

class HitDirectionCue : public Behaviour {
 public:
  Ref<FPSPlayer> player;        // whose hits are shown
  Ref<RectTransform> arrow;     // the arrow, pointing up (+y) in its own frame; moved round the ring
  float radius = 230;           // canvas units from the middle of the screen to the arrow
  float showTime = 1.2f;        // real seconds a hit stays shown, fading out
  float maxAlpha = 0.9f;

  // The arrow's angle for a shooter at `from`, in degrees clockwise from
  // straight ahead (0: in front, 90: to the right, 180: behind), as the
  // camera `view` sees it.
  static float AngleTowards(const Transform& view, const Vec3& from);

  void Update() override;
  static void Reflect(TypeBuilder<HitDirectionCue>& t);

 private:
  float shownHitTime_ = -16;  // game time of the hit on show
  double shownAt_ = -16;      // real time it was first shown
};

}  // namespace sniper
