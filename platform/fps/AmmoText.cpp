/*
 * Keeps a HUD label in step with the ammunition counts, rebuilding its text only when a displayed
 * value has changed.
 */
#include "platform/fps/AmmoText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace sniper {

void AmmoText::Reflect(TypeBuilder<AmmoText>& t) {
  t.Field("ammoGui", &AmmoText::ammoGui)
      .Field("ammoGui2", &AmmoText::ammoGui2)
      .Field("showMags", &AmmoText::showMags)
      .Field("textComponent", &AmmoText::textComponent);
}
SNIPER_COMPONENT(AmmoText)

void AmmoText::Awake() {
  if (!textComponent) textComponent = GetComponent<Text>();
}

std::string AmmoText::Format() const {
  return showMags ? Str(ammoGui, " / ", ammoGui2) : Str(ammoGui2);
}

void AmmoText::Update() {
  // The shown copies start at -1, which showMags (0 or 1) can't equal, so the first Update gets
  // past this test even with both counts at 0.
  if (ammoGui == shownA_ && ammoGui2 == shownB_ && static_cast<int>(showMags) == shownMags_) return;
  shownA_ = ammoGui;
  shownB_ = ammoGui2;
  shownMags_ = showMags;
  if (Text* text = textComponent) text->text = Format();
}

}  // namespace sniper
