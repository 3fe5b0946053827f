/*
 * Moves, scales and fades on-screen controls through editor copies and keeps the result in the
 * preference store. The sliders change only the copies; SaveData then carries position, scale and
 * alpha from each copy to its live control and to keys numbered by the entry's place in uiButtons.
 * Awake loads them back once a layout has been saved. The steps share index, the entry the sliders
 * act on, and color, which carries the alpha being applied. Opening the editor sets the time scale
 * to 0, and both SaveData and Exit set it back to 1.
 */
#include "player/UICustomization.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
void SetActive(const Ref<GameObject>& ref, bool value) {
  if (GameObject* go = ref.Get()) go->SetActive(value);
}

void Place(RectTransform* rect, Vec2 position, Vec3 scale) {
  if (!rect) return;
  rect->anchoredPosition = position;
  rect->transform()->SetLocalScale(scale);
}

// The i-th child's object, or null.
GameObject* Child(RectTransform* rect, int i) {
  if (!rect) return nullptr;
  Transform* c = rect->transform()->firstChild();
  // With i = 1 this steps once, to the second child; too few children end the walk with null.
  for (; c && i > 0; --i) c = c->nextSibling();
  return c ? c->gameObject() : nullptr;
}
}  // namespace

void UICustomization::Awake() {
  Instance = this;
  if (SaveKeys::IsPositionChanged().Get() == 1) LoadDataFromPrefs();
}

void UICustomization::OnDestroy() {
  // A newer editor may have replaced this one in Instance, and its reference must survive this
  // one's removal.
  if (Instance.Get() == this) Instance = nullptr;
}

Image* UICustomization::TransparencyImage(RectTransform* editorCopy) {
  GameObject* second = Child(editorCopy, 1);
  return second ? second->GetComponent<Image>() : nullptr;
}

// Child 0 is skipped because it is the selection frame, whose alpha Select uses to show which copy
// is being edited.
void UICustomization::TintEditorCopy(RectTransform* editorCopy, const Color& c) {
  if (!editorCopy) return;
  int i = 0;
  for (Transform* t = editorCopy->transform()->firstChild(); t; t = t->nextSibling(), ++i)
    if (i >= 1)
      if (Image* img = t->gameObject()->GetComponent<Image>()) img->color = c;
}

// The control itself is tried before its first child, and a button before a stick; the first match
// takes the colour and ends the search.
void UICustomization::TintLiveControl(RectTransform* control, const Color& c) {
  if (!control) return;
  // The touch controls sit on the control itself or on its first child.
  for (GameObject* go : {control->gameObject(), Child(control, 0)}) {
    if (!go) continue;
    if (TouchButton* b = go->GetComponent<TouchButton>()) {
      b->SetColor(c);
      return;
    }
    if (TouchJoystick* j = go->GetComponent<TouchJoystick>()) {
      j->SetColor(c);
      return;
    }
  }
}

// Entry numbers are part of the storage keys, so reordering uiButtons would hand one control's
// saved layout to another.
void UICustomization::LoadDataFromPrefs() {
  for (size_t n = 0; n < uiButtons.size(); ++n) {
    const int i = static_cast<int>(n);
    UIButtons& b = uiButtons[n];
    const Vec2 position{SaveKeys::ControlPositionX(i).Get(), SaveKeys::ControlPositionY(i).Get()};
    const Vec3 scale{SaveKeys::ControlScaleX(i).Get(), SaveKeys::ControlScaleY(i).Get(),
                     SaveKeys::ControlScaleZ(i).Get()};
    Place(b.controllButton.Get(), position, scale);
    Place(b.dragableButton.Get(), position, scale);
    // Only the alpha is replaced per entry; the red, green and blue come from the color field for
    // all controls.
    color.a = SaveKeys::ControlTransparency(i).Get();
    TintLiveControl(b.controllButton.Get(), color);
    // The copy shows the stored transparency too: saving reads it back from
    // there, so an editor left at its placed alpha would overwrite every
    // control's stored transparency on the next save.
    TintEditorCopy(b.dragableButton.Get(), color);
  }
}

void UICustomization::CustomizeControll() {
  SetActive(drageableUICanvas, true);
  SetActive(playerControllCanvas, false);
  Time::SetTimeScale(0.0f);
  // Selecting the current entry again brings the frames and sliders in line with the copies.
  Select(index);
}

void UICustomization::Select(int entry) {
  if (!Valid(entry)) return;
  index = entry;
  // The frame (child 0) of the copy being edited stands out.
  for (size_t n = 0; n < uiButtons.size(); ++n)
    if (GameObject* frame = Child(uiButtons[n].dragableButton.Get(), 0))
      if (Image* img = frame->GetComponent<Image>()) img->color.a = static_cast<int>(n) == entry ? 1.0f : 0.3f;
  RectTransform* copy = uiButtons[static_cast<size_t>(entry)].dragableButton.Get();
  if (!copy) return;
  // ButtonSize keeps the scale uniform, so x stands for all three axes. Setting without notifying
  // keeps the slider from calling back and changing the copy it was just read from.
  if (Slider* s = buttonSize.Get()) s->SetValueWithoutNotify(copy->transform()->localScale().x);
  if (Image* img = TransparencyImage(copy))
    if (Slider* s = transparency.Get()) s->SetValueWithoutNotify(img->color.a);
}

void UICustomization::ButtonSize(float value) {
  if (!Valid(index)) return;
  if (RectTransform* copy = uiButtons[static_cast<size_t>(index)].dragableButton.Get())
    copy->transform()->SetLocalScale(Vec3(value, value, value));
}

void UICustomization::ButtonTranparency(float value) {
  // Kept even when no entry is valid: SaveDataToPrefs falls back on this alpha for a copy without
  // an image.
  color.a = value;
  if (!Valid(index)) return;
  TintEditorCopy(uiButtons[static_cast<size_t>(index)].dragableButton.Get(), color);
}

void UICustomization::SaveData() {
  Time::SetTimeScale(1.0f);
  // Awake loads a layout only when this flag is 1; without it the values stored below would be
  // ignored at the next start.
  SaveKeys::IsPositionChanged().Set(1);
  for (size_t n = 0; n < uiButtons.size(); ++n) {
    UIButtons& b = uiButtons[n];
    RectTransform* copy = b.dragableButton.Get();
    RectTransform* live = b.controllButton.Get();
    if (!copy) {
      Log::Warning(Str("UICustomization: entry ", n, " has no editor copy; not saved"));
      continue;
    }
    // The live control may be null: Place and TintLiveControl then do nothing, and the copy's
    // values are still stored.
    Place(live, copy->anchoredPosition, copy->transform()->localScale());
    if (Image* img = TransparencyImage(copy)) TintLiveControl(live, img->color);
    SaveDataToPrefs(copy, static_cast<int>(n));
  }
  // A layout is worth keeping through a crash.
  PlayerPrefs::Save();
  SetActive(drageableUICanvas, false);
  SetActive(playerControllCanvas, true);
}

void UICustomization::SaveDataToPrefs(RectTransform* transform, int arrIndex) {
  if (!transform) return;
  const Vec3 scale = transform->transform()->localScale();
  SaveKeys::ControlPositionX(arrIndex).Set(transform->anchoredPosition.x);
  SaveKeys::ControlPositionY(arrIndex).Set(transform->anchoredPosition.y);
  SaveKeys::ControlScaleX(arrIndex).Set(scale.x);
  SaveKeys::ControlScaleY(arrIndex).Set(scale.y);
  SaveKeys::ControlScaleZ(arrIndex).Set(scale.z);
  const Image* img = TransparencyImage(transform);
  SaveKeys::ControlTransparency(arrIndex).Set(img ? img->color.a : color.a);
}

// Gives the live control and its copy full alpha, scale 1 and the factory position, and stores
// them without waiting for SaveData. The editor stays open with time stopped.
void UICustomization::ResetData() {
  color.a = 1.0f;
  for (size_t n = 0; n < uiButtons.size(); ++n) {
    UIButtons& b = uiButtons[n];
    const Vec2 factory{b.vectorPosition.x, b.vectorPosition.y};
    Place(b.controllButton.Get(), factory, Vec3(1.0f));
    Place(b.dragableButton.Get(), factory, Vec3(1.0f));
    TintEditorCopy(b.dragableButton.Get(), color);
    TintLiveControl(b.controllButton.Get(), color);
    // Reads its values from the copy, so it must follow the Place and tint calls above.
    SaveDataToPrefs(b.dragableButton.Get(), static_cast<int>(n));
  }
  PlayerPrefs::Save();
  Select(index);
}

void UICustomization::Exit() {
  Time::SetTimeScale(1.0f);
  for (UIButtons& b : uiButtons)
    if (RectTransform* copy = b.dragableButton.Get())
      if (RectTransform* live = b.controllButton.Get()) copy->anchoredPosition = live->anchoredPosition;
  SetActive(drageableUICanvas, false);
  SetActive(playerControllCanvas, true);
}

void UICustomization::VectorPosition::ReflectStruct(TypeBuilder<VectorPosition>& t) {
  SNIPER_FIELDS(t, VectorPosition, x, y, z);
}
SNIPER_STRUCT(UICustomization::VectorPosition, "UICustomization.VectorPosition")

void UICustomization::UIButtons::ReflectStruct(TypeBuilder<UIButtons>& t) {
  SNIPER_FIELDS(t, UIButtons, controllButton, dragableButton, vectorPosition);
}
SNIPER_STRUCT(UICustomization::UIButtons, "UICustomization.UIButtons")

void UICustomization::Reflect(TypeBuilder<UICustomization>& t) {
  SNIPER_FIELDS(t, UICustomization, uiButtons, drageableUICanvas, playerControllCanvas, buttonSize, transparency,
                index, color)
      .Method("CustomizeControll", &UICustomization::CustomizeControll)
      .Method("ButtonSize", &UICustomization::ButtonSize)
      .Method("ButtonTranparency", &UICustomization::ButtonTranparency)
      .Method("SaveData", &UICustomization::SaveData)
      .Method("ResetData", &UICustomization::ResetData)
      .Method("Exit", &UICustomization::Exit)
      .Method("LoadDataFromPrefs", &UICustomization::LoadDataFromPrefs)
      .Method("Select", &UICustomization::Select);
}
SNIPER_COMPONENT(UICustomization)

}  // namespace sniper
