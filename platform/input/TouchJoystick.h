#pragma once
// An on-screen stick. A finger down on the base and dragged moves the knob
// child with it, up to movementRange from the centre, and feeds two named
// axes -1..1 (+x right, +y up). Lifting the finger sends the knob home and
// both axes to 0. The first finger owns the stick until it lifts.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

enum class JoystickAxes { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class TouchJoystick : public UIBehaviour {
 public:
  std::string horizontalAxisName = "Joystick Move X";
  std::string verticalAxisName = "Joystick Move Y";
  JoystickAxes axesToUse = JoystickAxes::Both;
  float movementRange = 100.0f;  // reference pixels (the base's own units) the knob travels from the centre
  // Fraction of the range around the centre that reads 0; beyond it the
  // value rises from 0 to 1 at the edge. The player's input record applies
  // its own dead zone, so the game's sticks leave this at 0.
  float deadZone = 0.0f;
  Ref<RectTransform> knob;  // the moving part; the first child with a RectTransform when unset

  Vec2 value() const { return value_; }
  bool held() const { return pointerId_ != kNoPointer; }
  // Recolours every image of the stick, base and knob (the layout editor's
  // colour and transparency).
  void SetColor(const Color& c);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  bool ClaimsPointerEvent(PointerEventKind kind) const override;

  static void Reflect(TypeBuilder<TouchJoystick>& t);

 private:
  static constexpr int kNoPointer = -1000;
  void MoveTo(Vec2 screenPosition);
  void Release();
  void Publish();

  std::shared_ptr<VirtualAxis> horizontal_;
  std::shared_ptr<VirtualAxis> vertical_;
  Vec2 knobHome_{0, 0};
  Vec2 value_{0, 0};
  int pointerId_ = kNoPointer;
};

}  // namespace sniper
