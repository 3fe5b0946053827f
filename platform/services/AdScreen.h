#pragma once
// One of the house network's screens, drawn by the client like any other UI
// (prefabs/ads/AdScreens, over everything and surviving scene loads): the
// banner strip, the interstitial (its close button shows after a short
// wait), the rewarded video and the rewarded interstitial (a count-down in
// real time that pays only when it reaches the end; closing before that is
// closing early) and the app-open card. In headless runs the screens are the
// same objects, so a scenario clicks "Ad Screens/Interstitial/Close".
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/services/AdNetwork.h"

namespace sniper {

class Image;
class RectTransform;
class Text;

class AdScreen : public Behaviour {
 public:
  // Configuration (the prefab).
  std::string kind = "interstitial";  // banner, interstitial, rewarded, rewarded-interstitial, app-open
  Ref<Image> card;                    // takes the card's colour
  Ref<Text> title;
  Ref<Text> text;
  Ref<Text> source;       // "AD  -  from Armory  -  non-personalised"
  Ref<Text> action;       // the card's button label
  Ref<Text> countdown;    // "Reward in 5", "Close in 3"
  Ref<Image> progress;    // a filled bar: the video's progress
  Ref<GameObject> closeButton;
  Ref<Text> closeLabel;

  // State, for scenarios and the debug overlay.
  bool open = false;
  bool earned = false;      // the video reached its end
  float shownFor = 0;       // real seconds on screen
  float remaining = 0;      // real seconds of the video left
  std::string cardId;

  struct Listener {
    std::function<void()> earned;
    std::function<void()> closed;
    std::function<void()> tapped;  // the banner
  };

  AdKind adKind() const;
  bool isOpen() const { return open; }

  // closeAfter: seconds before the close button shows; video: count-down
  // seconds (0: none); earlyCloseAt: real seconds after which the viewer
  // closes it (negative: never).
  void Open(const AdCard& card, float closeAfter, float video, float earlyCloseAt, Listener listener);
  void Place(AdPosition position, AdSize size);  // the banner strip
  void Hide();  // off screen without a report (the banner)

  // Buttons.
  void Close();   // the close button: closed, early when the video has not ended
  void Action();  // the card's button, or a tap on the banner

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<AdScreen>& t);

 private:
  void ShowClose(bool visible, const std::string& label);
  void SetText(const Ref<Text>& ref, const std::string& value);
  Listener listener_;
  float closeAfter_ = 0;
  float video_ = 0;
  float earlyCloseAt_ = -1;
};

}  // namespace sniper
