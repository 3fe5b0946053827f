#pragma once
// The control-layout editor of the in-game screen. Each on-screen control
// has a copy on the editor canvas; the player drags a copy (DragableControl),
// sizes it and fades it with the two sliders, then saves the layout (the
// live controls take it, and it is stored per control for the next mission),
// puts every control back to its factory place, or leaves without saving.
// The game is paused while the editor is open.
//
// Stored per control i: i+"positionX", i+"positionY" (anchored position),
// i+"scaleX", i+"scaleY", i+"scaleZ", i+"Transparency"; "IsPositionChanged"
// is 1 once a layout has been saved.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class RectTransform;
class Slider;

class UICustomization : public Behaviour {
 public:
  struct VectorPosition {
    float x = 0, y = 0, z = 0;  // the factory anchored position (z unused)
    static void ReflectStruct(TypeBuilder<VectorPosition>& t);
  };
  // One movable control.
  struct UIButtons {
    Ref<RectTransform> controllButton;  // the live control
    // Its copy on the editor canvas; child 1 carries the image whose alpha
    // is the control's transparency.
    Ref<RectTransform> dragableButton;
    VectorPosition vectorPosition;
    static void ReflectStruct(TypeBuilder<UIButtons>& t);
  };

  static inline Ref<UICustomization> Instance;  // the last one created

  std::vector<UIButtons> uiButtons;
  Ref<GameObject> drageableUICanvas;    // the editor canvas
  Ref<GameObject> playerControllCanvas; // the live controls canvas
  Ref<Slider> buttonSize;
  Ref<Slider> transparency;
  int index = 0;                        // the entry being edited
  Color color = Color::White();         // given to the controls; its alpha is the transparency

  void Awake() override;
  void OnDestroy() override;

  void CustomizeControll();
  void ButtonSize(float value);
  void ButtonTranparency(float value);
  void SaveData();
  void SaveDataToPrefs(RectTransform* transform, int arrIndex);
  void ResetData();
  void Exit();
  void LoadDataFromPrefs();

  // Makes entry i the edited one and shows its size and transparency on the
  // sliders (a tap on its copy).
  void Select(int entry);

  static void Reflect(TypeBuilder<UICustomization>& t);

 private:
  // The image on child 1 of an editor copy; null when it has none.
  static class Image* TransparencyImage(RectTransform* editorCopy);
  // Gives every image of the editor copy from child 1 on the colour.
  static void TintEditorCopy(RectTransform* editorCopy, const Color& c);
  // The touch button or stick of a live control (on it or its first child) takes the colour.
  static void TintLiveControl(RectTransform* control, const Color& c);
  bool Valid(int entry) const { return entry >= 0 && entry < static_cast<int>(uiButtons.size()); }
};

}  // namespace sniper
