#pragma once
// Base of the controls a player presses. It tracks whether a pointer is over
// it or holding it down and shows that on its target graphic: a colour tint
// (multiplied into the graphic's renderer colour, so game code keeps owning
// `color`) or a sprite swap. A control is interactable when `interactable`
// is set and every CanvasGroup above it allows interaction; one that is not
// shows the disabled look and ignores taps, which it still swallows.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"

namespace sniper {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;  // 1..5, brightens the tints
  float fadeDuration = 0.1f;     // seconds of real time

  static void ReflectStruct(TypeBuilder<ColorBlock>& t);
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> disabledSprite;

  static void ReflectStruct(TypeBuilder<SpriteState>& t);
};

enum class SelectableTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };

class Selectable : public UIBehaviour {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  bool selected = false;  // has the keyboard and gamepad focus: shown highlighted, Enter presses it
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;  // empty: the Graphic on the same object

  // interactable and allowed by every CanvasGroup above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_ > 0; }
  bool isPointerDown() const { return pointerDown_ > 0; }

  // Shows the current state on the target graphic (the UI system calls it
  // every frame; controls add their own visuals).
  virtual void Refresh(bool instant);

  bool ClaimsPointerEvent(PointerEventKind kind) const override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Selectable>& t);

 protected:
  Graphic* graphic() const;
  bool IsPressedBy(const PointerEventData& e) const {
    return e.button == InputButton::Left && IsInteractable();
  }

 private:
  void ApplyState(SelectionState state, bool instant);
  int pointerInside_ = 0;  // pointers over it
  int pointerDown_ = 0;    // pointers holding it
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace sniper
