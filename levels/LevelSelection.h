#pragma once
// One level button of a menu level list: its number, stars and state
// (locked, open, completed) for the stored mode digit, recomputed every time
// the list is shown; choosing it stores the level, the mode and the scene to
// load and hands over to the main menu's gun selection.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Button;
class Sprite;
class Text;

// The environment of a level; picks the scene to load.
enum class Mode { SnowMode = 0, ForestMode = 1, DesertMode = 2 };
// The list a level button belongs to. Runs opposite to the stored mode
// digit "ModeType" (0 sniper, 1 assault).
enum class ModeType { Assult = 0, Sniper = 1 };

class LevelSelection : public Behaviour {
 public:
  Mode mode = Mode::SnowMode;
  ModeType modeType = ModeType::Sniper;
  int levelNo = 0;                        // level index n, 0-based
  Ref<Text> LevelText;                    // the number shown
  Ref<GameObject> levelChainLock;         // shown on a locked level
  Ref<GameObject> levelChain;             // shown on the open level
  std::vector<Ref<GameObject>> Stars;     // activated from the first
  Ref<GameObject> LoadingPanel;           // not used by the behaviour
  std::shared_ptr<Sprite> CompleteSprite;
  std::shared_ptr<Sprite> UnlockSprite;
  std::shared_ptr<Sprite> lockedSprite;
  Ref<Button> levelButton;                // the button on this object, taken at creation
  std::string snowScene = "Sniper Snow";  // scene loaded for SnowMode levels

  void Awake() override;     // number text, button reference
  void OnEnable() override;  // stars, auto-scroll, state display

  // The level button (both behave the same).
  void OnNextButton();
  void loadLevel();

  // "01".."09", then "10", "11", ...
  static std::string ButtonNumber(int levelNo);
  // Local x of "Content" that shows the page of `levelNo`; no value (NaN)
  // for levels 0..4 and 30 on, which never scroll the strip.
  static float ScrollTarget(int levelNo);

  static void Reflect(TypeBuilder<LevelSelection>& t);

 private:
  int starDigit() const { return modeType == ModeType::Assult ? 1 : 0; }
};

}  // namespace sniper
