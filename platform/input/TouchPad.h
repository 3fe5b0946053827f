#pragma once
// An on-screen look area: dragging a finger across it feeds the finger's
// movement into two named axes for the frames it moves, like a mouse.
#include <memory>
#include <string>

#include "platform/core/ReflectionFwd.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

class TouchPad : public UIBehaviour {
 public:
  std::string horizontalAxisName = "Mouse X";
  std::string verticalAxisName = "Mouse Y";
  float sensitivity = 0.1f;  // axis units per reference pixel moved
  bool invertY = false;

  bool held() const { return pointerId_ != kNoPointer; }

  void OnEnable() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool ClaimsPointerEvent(PointerEventKind kind) const override;

  static void Reflect(TypeBuilder<TouchPad>& t);

 private:
  static constexpr int kNoPointer = -1000;
  std::shared_ptr<VirtualAxis> horizontal_;
  std::shared_ptr<VirtualAxis> vertical_;
  int pointerId_ = kNoPointer;
};

}  // namespace sniper
