#pragma once
// Marks an object for the outline effect: every camera with an enabled
// OutlineEffect draws a line of `color` around the meshes of this object and
// its children that it shows, while this component is enabled on an active
// object (an enemy's dies with him).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Outline : public Behaviour {
 public:
  Color color{1.0f, 0.3f, 0.12f, 1.0f};

  static void Reflect(TypeBuilder<Outline>& t);

  // The outline that covers `go` (on it or the nearest of its parents that
  // has one), when it is enabled on an active object; null otherwise.
  static const Outline* Covering(const GameObject* go);
};

}  // namespace sniper
