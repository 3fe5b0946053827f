/*
 * Shows the store's save problem through the current popup, or through its own panel when there is
 * no popup or ShowPopup returns false. The static flag is set only once one of the two has been
 * shown, so a failed attempt does not use up the notice.
 */
#include "levels/SaveProblemNotice.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "save/MessagePopup.h"

namespace sniper {

void SaveProblemNotice::Reflect(TypeBuilder<SaveProblemNotice>& t) {
  SNIPER_FIELDS(t, SaveProblemNotice, popupName, heading, message, panel, messageText);
  t.StaticField("shownThisRun", &SaveProblemNotice::shownThisRun)
      .Method("ShowIfNeeded", &SaveProblemNotice::ShowIfNeeded)
      .Method("Close", &SaveProblemNotice::Close);
}
SNIPER_COMPONENT(SaveProblemNotice)

void SaveProblemNotice::Start() { ShowIfNeeded(); }

std::string SaveProblemNotice::NoticeText() const {
  const std::string& why = PlayerPrefs::Store().SaveProblem();
  // The full stop is added here, so `message` must not end in one: "Not saved" with the reason
  // "disk full" gives "Not saved (disk full)."
  return why.empty() ? message + "." : message + " (" + why + ").";
}

bool SaveProblemNotice::ShowIfNeeded() {
  if (shownThisRun || PlayerPrefs::Store().SaveProblem().empty()) return false;
  if (MessagePopup* popup = MessagePopup::Current()) {
    if (popup->ShowPopup(popupName, heading, NoticeText(), false)) {
      shownThisRun = true;
      return true;
    }
  }
  GameObject* own = panel;
  if (!own) return false;  // a later screen with a popup or a panel says it
  if (::sniper::Text* t = messageText) t->text = NoticeText();
  own->SetActive(true);
  shownThisRun = true;
  return true;
}

void SaveProblemNotice::Close() {
  if (GameObject* own = panel) own->SetActive(false);
}

}  // namespace sniper
