/*
 * Drives a control's look from pointer, selection and interactable state. The pointer hooks count
 * presses and hovers, currentSelectionState reduces everything to one state, and Refresh passes it
 * to ApplyState, which tints the graphic or swaps its sprite. A change to `interactable`,
 * `selected` or a CanvasGroup calls nothing here, so it shows at the next Refresh. OnEnable shows
 * the state at once; OnDisable clears the counts and the look.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

namespace sniper {

void ColorBlock::ReflectStruct(TypeBuilder<ColorBlock>& t) {
  t.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}
SNIPER_STRUCT(ColorBlock, "ColorBlock")

void SpriteState::ReflectStruct(TypeBuilder<SpriteState>& t) {
  t.Field("highlightedSprite", &SpriteState::highlightedSprite)
      .Field("pressedSprite", &SpriteState::pressedSprite)
      .Field("disabledSprite", &SpriteState::disabledSprite);
}
SNIPER_STRUCT(SpriteState, "SpriteState")

namespace {

// GroupState::At(go).interactable, walked from the object up and stopped at
// the first group that settles it. On one object the groups fold in
// component order into "in && value", or into "value" alone once a group
// ignores its parents'.
bool GroupsAllowInteraction(const GameObject* go) {
  // With no live group nothing can block, which saves the walk up the tree.
  if (CanvasGroup::liveCount() == 0) return true;
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    bool value = true, reset = false;
    const GameObject* at = t->gameObject();
    for (Behaviour* c = at->firstComponent(); c; c = GameObject::NextComponent(c)) {
      auto* g = ComponentCast<CanvasGroup>(c);
      // A disabled group neither blocks nor shields from its parents.
      if (!g || !g->isActiveAndEnabled()) continue;
      if (g->ignoreParentGroups) {
        value = g->interactable;
        reset = true;
      } else {
        value = value && g->interactable;
      }
    }
    // Tested before reset: a group that ignores its parents can still block by itself, and no
    // ancestor can turn a false back into true.
    if (!value) return false;
    // Groups further up no longer count: an inner group with ignoreParentGroups and interactable
    // set stays usable under a blocked outer one.
    if (reset) return true;
  }
  return true;
}

}  // namespace

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: Disabled hides a press, and a press hides a highlight.
  if (!IsInteractable()) return SelectionState::Disabled;
  // Needs both, so sliding off a held button drops the pressed look and sliding back restores it.
  // As these are counts, one of two fingers lifting leaves the control pressed.
  if (pointerDown_ > 0 && pointerInside_ > 0) return SelectionState::Pressed;
  if (pointerInside_ > 0 || selected) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::Refresh(bool instant) {
  SelectionState s = currentSelectionState();
  // An unchanged state is left alone, so repeated calls do not restart a running fade; instant
  // forces the look to be applied again.
  if (shown_ && s == shownState_ && !instant) return;
  // The first showing never fades, as there is no earlier state to fade from.
  ApplyState(s, instant || !shown_);
  shown_ = true;
  shownState_ = s;
}

void Selectable::ApplyState(SelectionState state, bool instant) {
  Graphic* g = graphic();
  // Refresh still records the state as shown, so a graphic added later gets its look at the next
  // change or instant refresh.
  if (!g) return;
  if (transition == SelectableTransition::ColorTint) {
    Color c = colors.normalColor;
    if (state == SelectionState::Highlighted) c = colors.highlightedColor;
    if (state == SelectionState::Pressed) c = colors.pressedColor;
    if (state == SelectionState::Disabled) c = colors.disabledColor;
    float k = colors.colorMultiplier;
    // Alpha is multiplied as well: a component of 0.4 with a multiplier of 2 becomes 0.8.
    Color target{c.r * k, c.g * k, c.b * k, c.a * k};
    g->CrossFadeColor(target, instant ? 0.0f : colors.fadeDuration, true, true);
  } else if (transition == SelectableTransition::SpriteSwap) {
    if (auto* image = dynamic_cast<Image*>(g)) {
      // Stays null for Normal and for a state without a sprite, which clears the override.
      std::shared_ptr<Sprite> s;
      if (state == SelectionState::Highlighted) s = spriteState.highlightedSprite;
      if (state == SelectionState::Pressed) s = spriteState.pressedSprite;
      if (state == SelectionState::Disabled) s = spriteState.disabledSprite;
      image->overrideSprite = s;
    }
  }
}

bool Selectable::ClaimsPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // Counted even while not interactable, so that the matching Up balances it.
  ++pointerDown_;
  Refresh(false);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // OnDisable zeroes the count, so an Up can arrive with no press left to undo. Going to -1 would
  // make the next press reach only 0 and not show.
  if (pointerDown_ > 0) --pointerDown_;
  Refresh(false);
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
  ++pointerInside_;
  Refresh(false);
}

void Selectable::OnPointerExit(const PointerEventData& e) {
  if (pointerInside_ > 0) --pointerInside_;
  Refresh(false);
}

void Selectable::Awake() {
  // A multiplier of 0 would turn every tint into transparent black.
  colors.colorMultiplier = Mathf::Clamp(colors.colorMultiplier, 1.0f, 5.0f);
  if (colors.fadeDuration < 0.0f) colors.fadeDuration = 0.0f;
}

void Selectable::OnEnable() {
  UISystem::Get().AddSelectable(this);
  shown_ = false;
  Refresh(true);
}

void Selectable::OnDisable() {
  // A control hidden mid-press comes back unpressed.
  pointerDown_ = 0;
  pointerInside_ = 0;
  shown_ = false;
  if (Graphic* g = graphic()) {
    // White is the neutral tint; without it the graphic would keep its last pressed or disabled
    // colour while the control is off.
    if (transition == SelectableTransition::ColorTint) g->SetRendererColor(Color::White());
    if (auto* image = dynamic_cast<Image*>(g); image && transition == SelectableTransition::SpriteSwap)
      image->overrideSprite.reset();
  }
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("spriteState", &Selectable::spriteState)
      .Field("targetGraphic", &Selectable::targetGraphic);
}
SNIPER_COMPONENT(Selectable)
SNIPER_ENUM(SelectableTransition, "SelectableTransition", {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}})

}  // namespace sniper
