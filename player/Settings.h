#pragma once
// The settings panel of the main menu and of the in-game pause screen: look
// sensitivity, sound and music on or off, the graphics quality level and,
// in sniper levels, the firing style (on-screen controls, or the
// zoom-release style where lifting the finger from the scope button fires).
// Every value lives in the preference store; activating the panel applies
// what is stored.
//
// Stored: "mouseSensitivity" (the slider, 3.3 when absent), "gameSound" and
// "gameMusic" (0 on, 1 off), "uiControls" (1 on-screen controls, 0 the
// zoom-release style; an absent key leaves the scene's own style), and
// "QualityLevel" (the renderer's quality level).
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Sprite.h"

namespace sniper {

class Image;
class InputControl;
class Slider;

class Settings : public Behaviour {
 public:
  Ref<Image> sound;       // shows `on` or `off`
  Ref<Image> Music;       // shows `on` or `off`
  Ref<Image> uiControls;  // shows `on` (on-screen controls) or `off` (zoom-release style)
  Ref<Slider> Sensitivity;
  std::shared_ptr<Sprite> on;
  std::shared_ptr<Sprite> off;
  Ref<GameObject> MusicObject;                 // the scene's music player, inactive while music is off
  std::vector<Ref<GameObject>> qualityBtns;    // one button per quality level, in level order
  std::shared_ptr<Sprite> selected;            // the chosen quality level's button
  std::shared_ptr<Sprite> nonSelected;         // every other quality button
  int environmentId = 0;                       // not used by the behaviour
  std::vector<Ref<GameObject>> uiButtonsToToggle;  // on-screen controls hidden in the zoom-release style
  Ref<GameObject> ZoomPanel;                   // the zoom-release style's own control
  Ref<GameObject> ZoomToggleButton;            // shown 8 s after the zoom-release style starts
  // The panel is placed shown, so that what is stored takes effect when the
  // scene starts rather than when the player first opens it, and hides
  // itself before the first frame.
  bool startHidden = false;

  static constexpr float kZoomToggleDelay = 8.0f;  // scaled seconds

  void OnEnable() override;
  void Start() override;

  void SoundControll();
  void MusicControll();
  void UIControlsToggle();      // in game
  void UIControlsToggleMenu();  // main menu
  void MouseSensitivity();
  void ChangeQualitySetting(int quality);
  void ZoomToggleButtonEnable();

  // The listener's volume from the stored sound choice. The panel applies it
  // when it opens; a run calls this as it starts, so a muted game is silent
  // from its first frame, before any panel has been opened.
  static void ApplyStoredSound();

  static void Reflect(TypeBuilder<Settings>& t);

 private:
  void ApplyOnScreenStyle(GameObject* player);
  void ApplyZoomReleaseStyle(GameObject* player);
  void ShowSprite(const Ref<Image>& image, bool isOn) const;
  void MarkQuality(int level);
  // The player the main camera's camera control drives; null without one.
  static GameObject* ControlledPlayer();

  bool toggleControl_ = true;  // the first in-game press always picks the zoom-release style
};

}  // namespace sniper
