#pragma once
// The one popup service of the game: any screen shows a configured popup by
// name with a heading and a text. It survives scene loads, so gameplay code
// and ad callbacks use it as the menu does; the most recently created one is
// the service (a menu scene loaded again brings a new one, and the earlier
// one stays alive).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "save/MessagePopup.h"

namespace sniper {

class AudioClip;
class AudioSource;
class Button;
class Text;

class GenericPopup : public Behaviour, public MessagePopup {
 public:
  struct Popup {
    std::string popupName = "null";             // name callers ask for
    Ref<GameObject> panel;                      // the popup itself
    Ref<Text> heading;
    Ref<Text> description;
    std::shared_ptr<AudioClip> audio;           // played when it opens
    Ref<Button> btn_ok;                         // closes it
    std::vector<Ref<GameObject>> additionalObjs;  // extras shown with it for 1 s

    static void ReflectStruct(TypeBuilder<Popup>& t);
  };

  static inline Ref<GenericPopup> instance;  // the popup service

  Ref<AudioSource> startAudioSource;  // plays the popup sounds
  std::vector<Popup> popups;

  void Awake() override;      // becomes the service; popups hidden, ok buttons bound
  void OnDestroy() override;

  // Shows the first popup named `name` with these texts; with DisablePopup
  // it closes by itself after 3 s (scaled). False when no such popup exists.
  bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                 bool DisablePopup) override;
  // Hides `ObjectToDisable`; every popup's ok button does this with its panel.
  void BtnOkClick(GameObject* ObjectToDisable);

  static void Reflect(TypeBuilder<GenericPopup>& t);

 private:
  Routine HideAfter(Ref<GameObject> panel, float seconds);
  Routine HideExtrasAfter(std::vector<Ref<GameObject>> objects, float seconds);
};

}  // namespace sniper
