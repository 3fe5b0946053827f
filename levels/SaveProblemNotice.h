#pragma once
// Tells the player, once per run, that progress cannot be saved (the save
// file is read-only, unreadable or its folder unusable: the store's
// SaveProblem). In the main menu it goes through the shared popup; in a
// mission started straight away, where no popup service is up yet, it opens
// its own `panel` with the text in `messageText`.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Text;

class SaveProblemNotice : public Behaviour {
 public:
  static inline bool shownThisRun = false;

  std::string popupName = "popup";            // the shared popup to ask for
  std::string heading = "PROGRESS NOT SAVED";
  std::string message = "This game's progress cannot be saved and will be lost when you quit";
  Ref<GameObject> panel;                      // own notice, when there is no shared popup
  Ref<Text> messageText;                      // its text

  void Start() override;

  // Shows the notice when the store has a save problem and it was not shown
  // in this run yet; true when it showed it now.
  bool ShowIfNeeded();
  // Closes the own panel (its OK button).
  void Close();
  // The text shown: `message` and the store's reason.
  std::string NoticeText() const;

  static void Reflect(TypeBuilder<SaveProblemNotice>& t);
};

}  // namespace sniper
