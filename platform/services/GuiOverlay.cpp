/*
 * Collects debug labels from registered components into one list per frame. Build runs the
 * drawers, and the static Label finds its way to the right list through g_building, which is set
 * only while they run. The list stays readable until the next frame's Build clears it.
 */
#include "platform/services/GuiOverlay.h"

#include <algorithm>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sniper {

namespace {
GuiOverlay* g_building = nullptr;  // the pass whose drawers are running
}

GuiOverlay& GuiOverlay::Get() {
  Engine& e = Engine::Get();
  if (auto* s = e.GetSystem<GuiOverlay>()) return *s;
  return *e.AddSystem<GuiOverlay>();
}

GuiOverlay* GuiOverlay::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<GuiOverlay>() : nullptr;
}

void GuiOverlay::Register(Behaviour* drawer) {
  // Build uses the result of the same cast unchecked, so a component that is no GuiDrawer must be
  // turned away here.
  if (!drawer || !dynamic_cast<GuiDrawer*>(drawer)) return;
  for (auto& d : drawers_)
    if (d.Get() == drawer) return;
  drawers_.emplace_back(drawer);
}

void GuiOverlay::Unregister(Behaviour* drawer) {
  // Entries whose component is gone are swept out on the same pass.
  drawers_.erase(std::remove_if(drawers_.begin(), drawers_.end(),
                                [drawer](const Ref<Behaviour>& d) { return !d.Get() || d.Get() == drawer; }),
                 drawers_.end());
}

const std::vector<GuiLabel>& GuiOverlay::Build() {
  const long long frame = Time::frameCount();
  // The building_ test covers a drawer that itself calls Build: it gets the labels so far instead
  // of starting the drawers again.
  if (frame == builtFrame_ || building_) return labels_;
  builtFrame_ = frame;
  labels_.clear();
  building_ = true;
  GuiOverlay* outer = g_building;
  g_building = this;
  // A copy: a drawer may disable itself (or another) while drawing.
  std::vector<Ref<Behaviour>> drawers = drawers_;
  for (auto& ref : drawers) {
    Behaviour* b = ref.Get();
    if (!b || !b->isActiveAndEnabled()) continue;
    // One failing drawer is logged and the rest still draw.
    try {
      dynamic_cast<GuiDrawer*>(b)->OnGUI();
    } catch (const std::exception& e) {
      Log::Error("OnGUI of " + b->TypeName() + " on '" + b->gameObject()->Path() + "' failed: " + e.what());
    }
  }
  // Put back rather than nulled, so a pass started inside another overlay's drawer hands Label
  // back to that overlay.
  g_building = outer;
  building_ = false;
  return labels_;
}

void GuiOverlay::Label(const Rect& rect, const std::string& text) {
  if (!g_building) return;  // only inside OnGUI, as an immediate-mode pass draws
  g_building->labels_.push_back(GuiLabel{rect, text});
}

}  // namespace sniper
