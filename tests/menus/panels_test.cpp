// Panel navigation and the shared popup, on the real main menu.
#include "platform/core/Reflection.h"
#include "tests/menus/MenuFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"

namespace sniper::test {
namespace {

class Panels : public MenuTest {
 protected:
  BackClick* menu() { return BackClick::Instance(); }
  std::string CornerSprite() {
    Image* corner = menu()->QuitBtn.Get();
    return corner && corner->sprite ? corner->sprite->path : "";
  }
  void PressCorner() {
    menu()->QuitBtn.Get()->GetComponent<Button>()->Press();
    Frames(1);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const Ref<GameObject>& p : menu()->Panels)
      if (p.Get() && p.Get()->activeSelf()) names.push_back(p.Get()->name());
    return names;
  }
};

TEST_F(Panels, BackAfterTheAssaultNextLevelUnwindsToTheQuitPanel) {
  MenuReturn::isNextAssult = true;
  Load("Main");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Assault Levels"});
  EXPECT_EQ(SaveKeys::ModeType().Get(), 1);
  EXPECT_EQ(CornerSprite(), "textures/menu_back.png");
  EXPECT_FALSE(MenuReturn::isNextAssult);
  EXPECT_FALSE(Active("Menu/Top Bar"));  // the list hides it

  PressCorner();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Main Panel"});
  EXPECT_EQ(CornerSprite(), "textures/menu_quit.png");
  EXPECT_TRUE(Active("Menu/Top Bar"));
  // The shared button holds one action only, whatever was bound before.
  EXPECT_EQ(menu()->QuitBtn.Get()->GetComponent<Button>()->onClick.listenerCount(), 1);

  PressCorner();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Quit Panel"});
  EXPECT_EQ(CornerSprite(), "textures/menu_quit.png");  // unchanged by the quit panel
}

TEST_F(Panels, NestedPanelsAndNames) {
  Load("Main");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Main Panel"});
  // The sniper list shows the control-layout chooser the first time only.
  menu()->CurrentPanel("Level_Sniper");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Sniper Levels", "Control Layout"}));
  EXPECT_EQ(SaveKeys::SniperControlLayoutSelect().Get(), 1);
  EXPECT_EQ(SaveKeys::ModeType().Get(), 0);
  menu()->OnBackKey();  // Escape: the corner button in back form
  EXPECT_EQ(Shown(), std::vector<std::string>{"Main Panel"});
  menu()->CurrentPanel("Level_Sniper");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Sniper Levels"});
  menu()->CurrentPanel("RateUs");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Rate Us"});
  EXPECT_EQ(CornerSprite(), "textures/menu_back.png");
  // An unknown name hides every panel and leaves the corner button alone.
  menu()->CurrentPanel("Shop Of Wonders");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(CornerSprite(), "textures/menu_back.png");
  menu()->CurrentPanel("");
  EXPECT_TRUE(Shown().empty());
  // The shop placeholder is reached from the main panel and left with the corner button.
  menu()->ZeroPanel();
  CallMethod(GameObject::Find("Menu")->GetComponent("MainUIController"), "OpenShop", nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Shop"});
  PressCorner();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Main Panel"});
}

TEST_F(Panels, ThePopupSurvivesSceneLoadsAndTheNewestWins) {
  Load("Main");
  GenericPopup* first = GenericPopup::instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(Active("Popups/Popup"));
  Load("MenuReload");
  ASSERT_EQ(GenericPopup::instance.Get(), first);  // kept across the load
  EXPECT_TRUE(first->ShowPopup("popup", "NETWORK ERROR", "Ad not avaible, try again later.", false));
  EXPECT_TRUE(Active("Popups/Popup"));
  EXPECT_EQ(first->popups[0].heading.Get()->text, "NETWORK ERROR");
  EXPECT_EQ(first->popups[0].description.Get()->text, "Ad not avaible, try again later.");
  // Shown again while open: the new texts.
  EXPECT_TRUE(first->ShowPopup("popup", "Congratulations", "1000 cash has been added", false));
  EXPECT_EQ(first->popups[0].heading.Get()->text, "Congratulations");
  first->popups[0].btn_ok.Get()->Press();
  EXPECT_FALSE(first->popups[0].panel.Get()->activeSelf());

  // The menu loaded again brings a second popup service; the first lives on.
  Load("Main");
  GenericPopup* second = GenericPopup::instance.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  Ref<GenericPopup> old = first;
  EXPECT_NE(old.Get(), nullptr);
  EXPECT_TRUE(second->ShowPopup("popup", "Oops", "Watch complete Ad To Get Reward", false));
  EXPECT_EQ(second->popups[0].description.Get()->text, "Watch complete Ad To Get Reward");

  log->Clear();
  EXPECT_FALSE(second->ShowPopup("reward", "Oops", "Ads Not Avaiable Try Agiain Later", false));
  EXPECT_TRUE(log->Contains("popup reward not available."));
}

TEST_F(Panels, TheSelfClosingPopupWaitsOnScaledTime) {
  Load("Main");
  GenericPopup* popup = GenericPopup::instance.Get();
  ASSERT_TRUE(popup->ShowPopup("popup", "Oops", "Ads Not Avaiable Try Agiain Later", true));
  Time::SetTimeScale(0.0f);
  engine->RunFrames(300, frameStep);  // five real seconds, no scaled time
  EXPECT_TRUE(popup->popups[0].panel.Get()->activeSelf());
  Time::SetTimeScale(1.0f);
  Advance(2.9);
  EXPECT_TRUE(popup->popups[0].panel.Get()->activeSelf());
  Advance(0.2);
  EXPECT_FALSE(popup->popups[0].panel.Get()->activeSelf());
}

}  // namespace
}  // namespace sniper::test
