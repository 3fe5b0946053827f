/*
 * Carries stored player choices into the scene and writes new ones back. OnEnable pushes the saved
 * values to the slider, sprites, audio listener and music object; the press handlers then store
 * the new choice and flush it. The firing style goes to the player found through the main camera's
 * CameraControl, while the menu's own handler only shows and stores it. The zoom toggle button
 * comes back through a delayed call that either style can cancel.
 */
#include "player/Settings.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/Ironsights.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "player/InputControl.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
// Invoke and CancelInvoke find the method by this string, so it must match the name registered in
// Reflect.
constexpr const char* kZoomToggleMethod = "ZoomToggleButtonEnable";

void SetActive(const Ref<GameObject>& ref, bool value) {
  if (GameObject* go = ref.Get()) go->SetActive(value);
}

// Settings are rare, deliberate choices: each is made durable at once.
void Flush() { PlayerPrefs::Save(); }
}  // namespace

// Goes from the main camera to its CameraControl to playerObj; a missing link gives null, which
// the style methods accept.
GameObject* Settings::ControlledPlayer() {
  Camera* cam = Camera::main();
  CameraControl* control = cam ? cam->gameObject()->GetComponent<CameraControl>() : nullptr;
  return control ? control->playerObj.Get() : nullptr;
}

void Settings::ShowSprite(const Ref<Image>& image, bool isOn) const {
  if (Image* img = image.Get()) img->sprite = isOn ? on : off;
}

void Settings::OnEnable() {
  // Set without notifying, so that filling the slider does not run its change handler and write
  // the value straight back.
  if (Slider* slider = Sensitivity.Get()) slider->SetValueWithoutNotify(SaveKeys::mouseSensitivity().Get());

  ApplyStoredSound();
  const int soundStored = SaveKeys::gameSound().Get();
  if (soundStored == 0 || soundStored == 1) ShowSprite(sound, soundStored == 0);
  const int music = SaveKeys::gameMusic().Get();
  if (music == 0 || music == 1) {
    SetActive(MusicObject, music == 0);
    ShowSprite(Music, music == 0);
  }

  // The stored quality is marked even where it is not applied (the menu
  // draws at its own level): the panel would otherwise mark no level at all.
  MarkQuality(SaveKeys::QualityLevel().Get());

  // The firing style: only a stored 1 or 0 counts; an absent key (or any
  // other value) leaves the scene as it was placed.
  const IntKey style = SaveKeys::uiControls();
  const bool stored = style.Exists();
  const int value = stored ? style.Get() : -1;
  if (Camera* cam = Camera::main()) {
    // Without a CameraControl, or in a mode other than SniperMode, this ends before any style or
    // style sprite is touched.
    if (!cam->gameObject()->GetComponent<CameraControl>() || SaveKeys::modeType().Get() != "SniperMode") return;
    GameObject* player = ControlledPlayer();
    if (value == 1) {
      ApplyOnScreenStyle(player);
      ShowSprite(uiControls, true);
    } else if (value == 0) {
      ApplyZoomReleaseStyle(player);
      ShowSprite(uiControls, false);
    }
    return;
  }
  if (value == 1) {
    Log::Info("UI Control = ON");
    ShowSprite(uiControls, true);
  } else if (value == 0) {
    Log::Info("UI Control = OFF");
    ShowSprite(uiControls, false);
  }
}

// Volume is the reverse of the stored flag: 0 gives 1.0, 1 gives 0.0, and another value keeps the
// current volume.
void Settings::ApplyStoredSound() {
  const int stored = SaveKeys::gameSound().Get();
  if (stored == 0 || stored == 1) AudioListener::volume = stored == 0 ? 1.0f : 0.0f;
}

void Settings::Start() {
  // OnEnable has already applied the stored values by now, so hiding the panel loses none of them.
  if (startHidden) gameObject()->SetActive(false);
}

// With a null player the InputControl and Ironsights steps are skipped, but the panel and buttons
// still switch.
void Settings::ApplyOnScreenStyle(GameObject* player) {
  if (InputControl* input = player ? player->GetComponent<InputControl>() : nullptr)
    input->deactivateVpad = false;
  else
    Log::Warning("Settings: the player has no InputControl; the firing style is not changed");
  if (Ironsights* sights = player ? player->GetComponent<Ironsights>() : nullptr) sights->zoomMode = ZoomMode::both;
  SetActive(ZoomPanel, false);
  // A wait left over from the zoom-release style would show the toggle button again up to 8
  // seconds later, so it is cancelled as the button is hidden.
  CancelInvoke(kZoomToggleMethod);
  SetActive(ZoomToggleButton, false);
  for (const Ref<GameObject>& b : uiButtonsToToggle) SetActive(b, true);
  Log::Info("UI Control = ON");
}

void Settings::ApplyZoomReleaseStyle(GameObject* player) {
  if (InputControl* input = player ? player->GetComponent<InputControl>() : nullptr)
    input->deactivateVpad = true;
  else
    Log::Warning("Settings: the player has no InputControl; the firing style is not changed");
  if (Ironsights* sights = player ? player->GetComponent<Ironsights>() : nullptr) sights->zoomMode = ZoomMode::hold;
  SetActive(ZoomPanel, true);
  // Cancelling first keeps at most one wait pending: applying the style again 5 seconds in
  // restarts the full 8 seconds instead of showing the button after 3.
  CancelInvoke(kZoomToggleMethod);
  Invoke(kZoomToggleMethod, kZoomToggleDelay);
  for (const Ref<GameObject>& b : uiButtonsToToggle) SetActive(b, false);
  Log::Info("UI Control = OFF");
}

// Flips the stored flag and sets the volume to match: a stored 0 gives volume 0.0 and becomes 1. A
// value other than 0 or 1 matches neither branch and stays as it is.
void Settings::SoundControll() {
  const int stored = SaveKeys::gameSound().Get();
  if (stored == 0) {
    AudioListener::volume = 0.0f;
    ShowSprite(sound, false);
    SaveKeys::gameSound().Set(1);
  } else if (stored == 1) {
    AudioListener::volume = 1.0f;
    ShowSprite(sound, true);
    SaveKeys::gameSound().Set(0);
  }
  Flush();
}

// Flips like SoundControll, but switches the music object itself, so the listener's volume is
// unaffected.
void Settings::MusicControll() {
  const int stored = SaveKeys::gameMusic().Get();
  if (stored == 0) {
    SetActive(MusicObject, false);
    ShowSprite(Music, false);
    SaveKeys::gameMusic().Set(1);
  } else if (stored == 1) {
    SetActive(MusicObject, true);
    ShowSprite(Music, true);
    SaveKeys::gameMusic().Set(0);
  }
  Flush();
}

// toggleControl_ holds what the next press does, not what is stored: true picks the zoom-release
// style and stores 0, false picks the on-screen controls and stores 1.
void Settings::UIControlsToggle() {
  GameObject* player = ControlledPlayer();
  if (toggleControl_) {
    ApplyZoomReleaseStyle(player);
    // The scope goes in at once rather than after the usual wait.
    if (InputControl* input = player ? player->GetComponent<InputControl>() : nullptr) input->DelayedZoom();
    ShowSprite(uiControls, false);
    SaveKeys::uiControls().Set(0);
  } else {
    ApplyOnScreenStyle(player);
    ShowSprite(uiControls, true);
    SaveKeys::uiControls().Set(1);
  }
  Flush();
  toggleControl_ = !toggleControl_;
}

// Touches no player; OnEnable applies the stored key to one when the panel is enabled in a sniper
// level.
void Settings::UIControlsToggleMenu() {
  if (toggleControl_) {
    Log::Info("UI Control = ON");
    ShowSprite(uiControls, true);
    SaveKeys::uiControls().Set(1);
  } else {
    Log::Info("UI Control = OFF");
    ShowSprite(uiControls, false);
    SaveKeys::uiControls().Set(0);
  }
  Flush();
  toggleControl_ = !toggleControl_;
}

void Settings::MouseSensitivity() {
  Slider* slider = Sensitivity.Get();
  if (!slider) {
    Log::Warning("Settings: Sensitivity is not set; nothing stored");
    return;
  }
  SaveKeys::mouseSensitivity().Set(slider->value());
  Flush();
}

void Settings::ChangeQualitySetting(int quality) {
  // Out-of-range levels (a hand-edited store) are clamped by the engine; the
  // level in effect is what gets stored and shown.
  QualitySettings::SetQualityLevel(quality, false);
  const int level = QualitySettings::GetQualityLevel();
  SaveKeys::QualityLevel().Set(level);
  Flush();
  MarkQuality(level);
}

// Button i stands for level i: with level 2 the third button gets selected and the others
// nonSelected. A level past the last button marks none, and entries without an object or Image are
// skipped.
void Settings::MarkQuality(int level) {
  for (size_t i = 0; i < qualityBtns.size(); ++i) {
    GameObject* btn = qualityBtns[i].Get();
    Image* img = btn ? btn->GetComponent<Image>() : nullptr;
    if (img) img->sprite = static_cast<int>(i) == level ? selected : nonSelected;
  }
}

void Settings::ZoomToggleButtonEnable() { SetActive(ZoomToggleButton, true); }

void Settings::Reflect(TypeBuilder<Settings>& t) {
  SNIPER_FIELDS(t, Settings, sound, Music, uiControls, Sensitivity, on, off, MusicObject, qualityBtns, selected,
                nonSelected, environmentId, uiButtonsToToggle, ZoomPanel, ZoomToggleButton, startHidden)
      .Method("SoundControll", &Settings::SoundControll)
      .Method("MusicControll", &Settings::MusicControll)
      .Method("UIControlsToggle", &Settings::UIControlsToggle)
      .Method("UIControlsToggleMenu", &Settings::UIControlsToggleMenu)
      .Method("MouseSensitivity", &Settings::MouseSensitivity)
      .Method("ChangeQualitySetting", &Settings::ChangeQualitySetting)
      .Method("ZoomToggleButtonEnable", &Settings::ZoomToggleButtonEnable);
}
SNIPER_COMPONENT(Settings)

}  // namespace sniper
