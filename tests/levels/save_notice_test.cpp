// The notice that progress cannot be saved: through the shared popup where
// there is one, else on its own panel; once per run; never without a reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/SaveProblemNotice.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "save/MessagePopup.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class PopupRecorder : public Behaviour, public MessagePopup {
 public:
  std::vector<std::string> shown;
  bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                 bool DisablePopup) override {
    shown.push_back(name + "|" + heading + "|" + description + (DisablePopup ? "|closes" : "|stays"));
    return name == "popup";
  }
};

class SaveNoticeTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SaveProblemNotice::shownThisRun = false;
  }
  void TearDown() override {
    if (popup) MessagePopup::Unregister(popup);
    PlayerPrefs::SetStore(nullptr);
    store.reset();
    SaveProblemNotice::shownThisRun = false;
    EngineFixture::TearDown();
  }
  // A store whose folder cannot be used: it keeps the game in memory and says why.
  void UnsavableStore() {
    dir.Write("not-a-folder", "x");
    store = PreferenceStore::Open(dir.File("not-a-folder"));
    ASSERT_NE(store->SaveProblem(), "");
    PlayerPrefs::SetStore(store.get());
  }
  void WithPopup() {
    popup = Make("Popups")->AddComponent<PopupRecorder>();
    MessagePopup::Register(popup);
  }
  // A notice with its own panel and text, as a mission's screens carry it.
  SaveProblemNotice* MakeNotice(GameObject*& panelOut, Text*& textOut) {
    GameObject* holder = Make("Game UI");
    auto* notice = holder->AddComponent<SaveProblemNotice>();
    panelOut = Make("Save Notice");
    panelOut->SetActive(false);
    textOut = Make("Message")->AddComponent<Text>();
    notice->panel = panelOut;
    notice->messageText = textOut;
    return notice;
  }

  TempDir dir;
  std::unique_ptr<PreferenceStore> store;
  PopupRecorder* popup = nullptr;
};

TEST_F(SaveNoticeTest, TheSharedPopupSaysItOncePerRunWithTheReason) {
  UnsavableStore();
  WithPopup();
  GameObject* panel = nullptr;
  Text* text = nullptr;
  SaveProblemNotice* menu = MakeNotice(panel, text);
  Frames(1);  // Start
  ASSERT_EQ(popup->shown.size(), 1u);
  EXPECT_EQ(popup->shown[0], "popup|PROGRESS NOT SAVED|" + menu->message + " (" + store->SaveProblem() + ").|stays");
  EXPECT_FALSE(panel->activeSelf()) << "the popup said it: the own panel stays shut";

  // The next screen (a mission after the menu) does not say it again.
  GameObject* panel2 = nullptr;
  Text* text2 = nullptr;
  MakeNotice(panel2, text2);
  Frames(1);
  EXPECT_EQ(popup->shown.size(), 1u);
  EXPECT_FALSE(panel2->activeSelf());
}

TEST_F(SaveNoticeTest, WithoutThePopupTheOwnPanelSaysItAndOkClosesIt) {
  UnsavableStore();
  GameObject* panel = nullptr;
  Text* text = nullptr;
  SaveProblemNotice* notice = MakeNotice(panel, text);
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_NE(text->text.find(store->SaveProblem()), std::string::npos) << text->text;
  notice->Close();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(notice->ShowIfNeeded()) << "said twice in one run";
}

// A popup that has no popup of the asked name leaves the notice to the panel.
TEST_F(SaveNoticeTest, APopupWithoutTheNamedPopupFallsBackToThePanel) {
  UnsavableStore();
  WithPopup();
  GameObject* panel = nullptr;
  Text* text = nullptr;
  SaveProblemNotice* notice = MakeNotice(panel, text);
  notice->popupName = "missing";
  Frames(1);
  EXPECT_EQ(popup->shown.size(), 1u);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(SaveNoticeTest, NothingIsSaidWhenProgressCanBeSaved) {
  for (bool withFile : {false, true}) {
    SaveProblemNotice::shownThisRun = false;
    store = withFile ? PreferenceStore::Open(dir.path()) : std::make_unique<PreferenceStore>();
    PlayerPrefs::SetStore(store.get());
    if (!popup) WithPopup();
    GameObject* panel = nullptr;
    Text* text = nullptr;
    MakeNotice(panel, text);
    Frames(1);
    EXPECT_TRUE(popup->shown.empty()) << withFile;
    EXPECT_FALSE(panel->activeSelf()) << withFile;
    PlayerPrefs::SetStore(nullptr);
  }
}

}  // namespace
}  // namespace sniper::test
