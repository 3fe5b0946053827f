#pragma once
// Panel navigation of the main menu: shows one top-level panel by name (the
// main panel, the two level lists, the rate prompt, the quit panel), hiding
// the others, and turns the shared corner button into a quit button on the
// main panel and a back button everywhere else. Opening a level list stores
// the mode digit for the whole game. When the menu becomes active it opens
// the level list the in-game next-level button asked for (isNextSniper,
// isNextAssult, which are MenuReturn's so the gameplay screens can set them
// without knowing the menus).
#include <memory>
#include <string>
#include <vector>

#include "levels/MenuReturn.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Image;
class Sprite;

class BackClick : public Behaviour, public MenuReturn {
 public:
  Ref<Image> QuitBtn;  // the corner button; its Button gets its click action at run time
  Ref<Image> Effect;   // decoration drawn with it
  std::shared_ptr<Sprite> QuitMainSprite;
  std::shared_ptr<Sprite> QuitMainEffectSprite;
  std::shared_ptr<Sprite> BackMainSprite;
  std::shared_ptr<Sprite> BackMainEffectSprite;
  std::vector<Ref<GameObject>> Panels;  // the top-level panels by fixed index

  static inline Ref<BackClick> instance;

  // The cached instance; otherwise the first one in the loaded scenes.
  static BackClick* Instance();

  void OnEnable() override;  // main panel, then the list asked for; clears the requests
  void Update() override;    // the "Cancel" button (Escape, gamepad B) is the phone's back button
  void OnDestroy() override;

  void CurrentPanel(const std::string& panelName);
  void ZeroPanel();        // the corner button in back form
  void EnableQuitPanel();  // the corner button in quit form
  void ChangeToQuitBtnSprite();
  void ChangeToBackBtnSprite();

  // The phone's back button (Escape, the gamepad's back button): what the
  // corner button does now.
  void OnBackKey();

  static void Reflect(TypeBuilder<BackClick>& t);

 private:
  void Show(size_t index);
};

}  // namespace sniper
