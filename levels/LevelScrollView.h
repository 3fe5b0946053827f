#pragma once
// The content of a level strip: keeps only the pages of buttons near the
// visible part of the strip active, by where the strip's right edge is.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class LevelScrollView : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Panels;  // the six pages of five levels

  void Update() override;

  // Which of the six pages are active for a right-edge offset `x`; false
  // when x lies outside every band (then nothing changes).
  static bool PagesFor(float x, bool (&active)[6]);

  static void Reflect(TypeBuilder<LevelScrollView>& t);
};

}  // namespace sniper
