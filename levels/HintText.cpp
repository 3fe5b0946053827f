/*
 * Puts one randomly chosen hint on the label, once, in Start. If the label or the hints are
 * missing it logs a warning and leaves the text alone.
 */
#include "levels/HintText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace sniper {

void HintText::Start() {
  Text* label = _currentHint;
  if (!label) {
    Log::Warning("HintText on '" + gameObject()->Path() + "': no _currentHint label");
    return;
  }
  // Must precede the draw below, as an empty list has no valid index.
  if (allHints.empty()) {
    Log::Warning("HintText on '" + gameObject()->Path() + "': allHints is empty");
    return;
  }
  label->text = "HINT : " + allHints[Random::Range(0, static_cast<int>(allHints.size()))];
}

void HintText::Reflect(TypeBuilder<HintText>& t) {
  SNIPER_FIELDS(t, HintText, allHints, _currentHint);
}

SNIPER_COMPONENT(HintText)

}  // namespace sniper
