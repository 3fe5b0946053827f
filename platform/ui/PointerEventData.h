#pragma once
// Pointer events of the UI. Back-ends feed raw pointer input (PointerInput)
// to UISystem; the UI event system turns it into the hooks of Behaviour
// (OnPointerDown, OnPointerUp, OnPointerClick, OnPointerEnter, OnPointerExit,
// OnBeginDrag, OnDrag, OnEndDrag), each with a copy of PointerEventData.
//
// Coordinates are screen pixels with the origin at the bottom-left corner and
// +y up (SDL's y-down window coordinates are flipped by the back-end).
//
// Who receives an event. Down, Up, Click and the drag events start at the
// object that was hit when the pointer went down and go up its ancestors; at
// each object every active, enabled component gets the hook. The event stops
// after the first object where
//   - a component called e.Use() (game handlers call it when they act), or
//   - a UI control claims that kind of event (Button, Toggle and Slider claim
//     Down/Up/Click even when not interactable, so a greyed button swallows
//     a tap; ScrollRect and Slider claim the drag events).
// The object where Down stopped is the pressed object: Up goes to it alone,
// and Click happens when the pointer is released over it (or a child of it)
// without having moved EventSystem::pixelDragThreshold pixels. The object
// where BeginDrag stopped gets Drag and EndDrag alone. Enter and Exit go to
// every object between the old and the new hovered object and their common
// ancestor, and are not stopped.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sniper {

class GameObject;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

// Raw pointer input from a back-end. Touches use ids 0, 1, 2...; the mouse
// uses kMousePointerId and keeps hovering after its button is released.
struct PointerInput {
  enum class Action { Down, Up, Move };
  static constexpr int kMousePointerId = -1;

  int pointerId = kMousePointerId;
  Vec2 position{0, 0};  // screen pixels, bottom-left origin
  Action action = Action::Move;
  InputButton button = InputButton::Left;
};

struct PointerEventData {
  int pointerId = PointerInput::kMousePointerId;
  Vec2 position{0, 0};       // screen pixels now
  Vec2 delta{0, 0};          // movement since the previous event of this pointer
  Vec2 pressPosition{0, 0};  // where the pointer went down
  InputButton button = InputButton::Left;

  Ref<GameObject> pointerCurrentRaycast;  // the object hit now (null over nothing)
  Ref<GameObject> pointerEnter;           // the hovered object
  Ref<GameObject> rawPointerPress;        // the object hit when the pointer went down
  Ref<GameObject> pointerPress;           // the object that took the press
  Ref<GameObject> pointerDrag;            // the object that took the drag

  int clickCount = 0;      // 2 for a double tap
  float clickTime = 0;     // real time of the last press, seconds
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a slider drags from the first pixel

  // Set by a handler that acted on the event; stops it going further up.
  mutable bool used = false;
  void Use() const { used = true; }
};

}  // namespace sniper
