#pragma once
// The immediate-mode overlay pass: components that draw debug text every
// frame (a frame counter, for example) implement GuiDrawer and register
// while enabled. Once a frame, in the draw phase, the pass asks each of them
// to draw, and keeps what they drew for a back-end to put on top of
// everything else. Rects are in pixels from the top-left of the screen, as
// overlay rects are written.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Rect.h"

namespace sniper {

class Behaviour;

struct GuiLabel {
  Rect rect;  // x, y from the top-left of the screen, pixels
  std::string text;
};

class GuiDrawer {
 public:
  virtual ~GuiDrawer() = default;
  virtual void OnGUI() = 0;
};

class GuiOverlay : public EngineSystem {
 public:
  // The pass of the current engine, added on first use.
  static GuiOverlay& Get();
  static GuiOverlay* Find();

  const char* SystemName() const override { return "GuiOverlay"; }
  static constexpr SystemSlot kSlot = SystemSlot::Overlay;
  SystemSlot Slot() const override { return kSlot; }
  void Draw() override { Build(); }

  // `drawer` must be a Behaviour that implements GuiDrawer.
  void Register(Behaviour* drawer);
  void Unregister(Behaviour* drawer);

  // Runs every active drawer once per frame (later calls in the same frame
  // return the same list) and returns what they drew, in order.
  const std::vector<GuiLabel>& Build();
  const std::vector<GuiLabel>& labels() const { return labels_; }

  // Drawing calls, valid inside OnGUI.
  static void Label(const Rect& rect, const std::string& text);

 private:
  std::vector<Ref<Behaviour>> drawers_;
  std::vector<GuiLabel> labels_;
  long long builtFrame_ = -1;
  bool building_ = false;
};

}  // namespace sniper
