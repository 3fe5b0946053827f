/*
 * Shows popups from the configured `popups` list, looked up by name, and hides them again through
 * their ok button or a timed coroutine. Awake publishes the component through `instance` and
 * MessagePopup, and OnDestroy withdraws it from both. ShowPopup uses the index it finds as the key
 * for that popup's coroutines, so timers of different popups run side by side.
 */
#include "menus/GenericPopup.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr float kSelfCloseSeconds = 3.0f;  // DisablePopup
constexpr float kExtrasSeconds = 1.0f;     // the burst shown with a popup
}  // namespace

// The click listeners hold Refs and resolve them at click time, so a click after the popup service
// or the panel is gone does nothing.
void GenericPopup::Awake() {
  instance = this;
  MessagePopup::Register(this);
  DontDestroyOnLoad(gameObject());
  for (Popup& p : popups) {
    if (GameObject* panel = p.panel.Get()) panel->SetActive(false);
    if (Button* ok = p.btn_ok.Get()) {
      Ref<GameObject> panel = p.panel;
      Ref<GenericPopup> self = this;
      ok->onClick.AddListener([self, panel] {
        if (GenericPopup* popup = self.Get()) popup->BtnOkClick(panel.Get());
      });
    }
  }
}

void GenericPopup::OnDestroy() {
  // An older instance that is destroyed later must not clear a newer one that has taken over the
  // service.
  if (instance.Get() == this) instance = nullptr;
  MessagePopup::Unregister(this);
}

bool GenericPopup::ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                             bool DisablePopup) {
  size_t index = popups.size();
  for (size_t i = 0; i < popups.size(); ++i) {
    if (popups[i].popupName == name) {
      index = i;
      break;
    }
  }
  // "null" is the default popupName, so an entry that was never named counts as missing even when
  // a caller asks for "null".
  if (index == popups.size() || popups[index].popupName == "null") {
    Log::Error("popup " + name + " not available.");
    return false;
  }
  Popup& p = popups[index];
  const std::string suffix = std::to_string(index);
  if (DisablePopup) {
    // Stopping the old timer restarts the count: a popup shown at 0 s and again at 2 s closes at 5
    // s, not at 3 s.
    StopCoroutine("DisablePopup" + suffix);
    StartCoroutine("DisablePopup" + suffix, HideAfter(p.panel, kSelfCloseSeconds));
  }
  if (Text* t = p.heading.Get()) t->text = heading;
  if (Text* t = p.description.Get()) t->text = description;
  if (GameObject* panel = p.panel.Get())
    panel->SetActive(true);
  else
    Log::Warning("GenericPopup: popup '" + name + "' has no panel on '" + gameObject()->Path() + "'");
  if (!p.additionalObjs.empty()) {
    for (const Ref<GameObject>& o : p.additionalObjs)
      if (GameObject* go = o.Get()) go->SetActive(true);
    StopCoroutine("HideExtras" + suffix);
    StartCoroutine("HideExtras" + suffix, HideExtrasAfter(p.additionalObjs, kExtrasSeconds));
  }
  if (SaveKeys::Sound().Get() == 1) {
    AudioSource* source = startAudioSource.Get();
    if (source && p.audio)
      source->PlayOneShot(p.audio);
    else
      Log::Warning("GenericPopup: no audio source or clip for popup '" + name + "'");
  }
  // True means the name was found; a missing panel, text or sound does not change the result.
  return true;
}

void GenericPopup::BtnOkClick(GameObject* ObjectToDisable) {
  if (ObjectToDisable) ObjectToDisable->SetActive(false);
}

Routine GenericPopup::HideAfter(Ref<GameObject> panel, float seconds) {
  co_await WaitForSeconds(seconds);
  if (GameObject* go = panel.Get()) go->SetActive(false);
}

// The list is taken by value because the coroutine still needs it after ShowPopup has returned.
Routine GenericPopup::HideExtrasAfter(std::vector<Ref<GameObject>> objects, float seconds) {
  co_await WaitForSeconds(seconds);
  for (const Ref<GameObject>& o : objects)
    if (GameObject* go = o.Get()) go->SetActive(false);
}

void GenericPopup::Popup::ReflectStruct(TypeBuilder<Popup>& t) {
  SNIPER_FIELDS(t, Popup,
                popupName, panel, heading, description, audio, btn_ok, additionalObjs);
}
SNIPER_STRUCT(GenericPopup::Popup, "GenericPopup.Popup")

void GenericPopup::Reflect(TypeBuilder<GenericPopup>& t) {
  SNIPER_FIELDS(t, GenericPopup,
                startAudioSource, popups);
}
SNIPER_COMPONENT(GenericPopup)

}  // namespace sniper
