#pragma once
// An on-screen button: holds a named button down while a finger (or the
// mouse) is down on it, and tints its image while pressed. The press lasts
// until the finger lifts, even if it slides off, so a fire button keeps
// firing under a drifting thumb.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class TouchButton : public UIBehaviour {
 public:
  std::string buttonName = "Fire";  // the named button it feeds
  // Shows normalColor or pressedColor in place of its own colour; the first
  // Image on this object or below when unset.
  Ref<Image> image;
  Color normalColor = Color::White();
  Color pressedColor{0.6f, 0.6f, 0.6f, 1.0f};

  bool pressed() const { return !pointers_.empty(); }
  // Recolours the control at run time (the layout editor's colour and
  // transparency): the colour becomes the normal colour, and the pressed
  // colour keeps its shade but takes the new alpha.
  void SetColor(const Color& c);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool ClaimsPointerEvent(PointerEventKind kind) const override;

  static void Reflect(TypeBuilder<TouchButton>& t);

 private:
  void ApplyTint();

  std::shared_ptr<VirtualButton> record_;
  std::vector<int> pointers_;  // fingers down on it
};

}  // namespace sniper
