/*
 * Runs one ad screen from Open to Close and reports back through the Listener given to Open. Open
 * fills the card, resets the timers and switches the object on; Update then adds real time to
 * shownFor, which releases an interstitial's close button or counts a rewarded video down to its
 * reward. Close ends the show and reports it, while Hide ends it silently. The kind string picks
 * the branches in Open, Update and Close, and `open` gates Update, Close and Action.
 */
#include "platform/services/AdScreen.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sniper {
namespace {

constexpr float kSmartBannerHeight = 90;  // canvas units of the 1920x1080 reference
constexpr float kBannerWidth = 640;
constexpr float kBannerHeight = 100;

// Whole seconds left, counting up (a hair over a second, summed from frame steps, is still one).
std::string Seconds(float s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, s - 1e-3f)))); }

}  // namespace

AdKind AdScreen::adKind() const {
  AdKind k = AdKind::Interstitial;
  // The result is ignored here; Awake logs a kind that does not parse.
  AdNetworkSettings::ParseKind(kind, k);
  return k;
}

void AdScreen::Awake() {
  AdKind k;
  if (!AdNetworkSettings::ParseKind(kind, k)) Log::Error("AdScreen: '" + kind + "' is not an ad kind");
}

void AdScreen::SetText(const Ref<Text>& ref, const std::string& value) {
  if (Text* t = ref.Get()) t->text = value;
}

void AdScreen::ShowClose(bool visible, const std::string& label) {
  if (GameObject* b = closeButton.Get()) b->SetActive(visible);
  SetText(closeLabel, label);
}

void AdScreen::Open(const AdCard& c, float closeAfter, float video, float earlyCloseAt, Listener listener) {
  listener_ = std::move(listener);
  closeAfter_ = closeAfter;
  video_ = video;
  earlyCloseAt_ = earlyCloseAt;
  // The same screen can be opened again, so what the last show left is cleared before this one
  // starts.
  open = true;
  earned = false;
  shownFor = 0;
  remaining = video;
  cardId = c.id;
  if (Image* img = card.Get()) img->color = Color(c.color[0], c.color[1], c.color[2], c.color[3]);
  SetText(title, c.title);
  SetText(text, c.text);
  SetText(action, c.action);
  SetText(source, std::string(c.test ? "TEST AD" : "AD") + "  -  from " + c.source + "  -  " +
                      (c.personalised ? "personalised" : "non-personalised"));
  if (Image* bar = progress.Get()) bar->fillAmount = 0;
  switch (adKind()) {
    case AdKind::Banner: ShowClose(false, ""); break;
    case AdKind::Interstitial:
      ShowClose(closeAfter <= 0, "CLOSE");
      SetText(countdown, closeAfter > 0 ? "Close in " + Seconds(closeAfter) : "");
      break;
    case AdKind::Rewarded:
    case AdKind::RewardedInterstitial:
      ShowClose(true, "SKIP - NO REWARD");
      SetText(countdown, "Reward in " + Seconds(video));
      break;
    case AdKind::AppOpen: ShowClose(true, "CONTINUE TO GAME"); break;
  }
  gameObject()->SetActive(true);
}

void AdScreen::Place(AdPosition position, AdSize size) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const float y = position == AdPosition::Top ? 1.0f : 0.0f;
  if (size == AdSize::SmartBanner) {
    rt->anchorMin = Vec2(0, y);
    rt->anchorMax = Vec2(1, y);
    // The anchors already span the parent's width, so 0 here adds nothing to it; the height is
    // fixed.
    rt->sizeDelta = Vec2(0, kSmartBannerHeight);
  } else {
    rt->anchorMin = Vec2(0.5f, y);
    rt->anchorMax = Vec2(0.5f, y);
    rt->sizeDelta = Vec2(kBannerWidth, kBannerHeight);
  }
  // Pivot and anchor share y, so the strip's outer edge sits on the parent's edge and the strip
  // lies inside: a top banner hangs down from 1, a bottom one rises from 0.
  rt->pivot = Vec2(0.5f, y);
  rt->anchoredPosition = Vec2(0, 0);
}

void AdScreen::Hide() {
  open = false;
  gameObject()->SetActive(false);
}

void AdScreen::Close() {
  if (!open) return;
  const AdKind k = adKind();
  const bool rewarded = k == AdKind::Rewarded || k == AdKind::RewardedInterstitial;
  if (k == AdKind::Interstitial && shownFor < closeAfter_) return;  // the button is not there yet
  if (rewarded && !earned)
    Log::Info("AdScreen: " + kind + " closed early, " + Seconds(remaining) + " s before its reward");
  open = false;
  gameObject()->SetActive(false);
  // The listener leaves the screen before it is called, so `closed` runs at most once per Open and
  // may open this screen again without its new listener being wiped.
  Listener l = std::move(listener_);
  listener_ = {};
  if (l.closed) l.closed();
}

void AdScreen::Action() {
  if (!open) return;
  Log::Info("AdScreen: " + kind + " card " + cardId + " tapped");
  if (listener_.tapped) listener_.tapped();
}

void AdScreen::Update() {
  if (!open) return;
  const float dt = Time::unscaledDeltaTime();  // ads run in real time, paused game or not
  shownFor += dt;
  const AdKind k = adKind();
  if (k == AdKind::Interstitial && closeAfter_ > 0) {
    if (shownFor >= closeAfter_) {
      ShowClose(true, "CLOSE");
      SetText(countdown, "");
    } else {
      SetText(countdown, "Close in " + Seconds(closeAfter_ - shownFor));
    }
  }
  if ((k == AdKind::Rewarded || k == AdKind::RewardedInterstitial) && !earned) {
    // Checked before the reward, so a long frame that passes both times closes without paying:
    // with video 5 and early close 2.5, a jump from 2 to 6 seconds earns nothing.
    if (earlyCloseAt_ >= 0 && shownFor >= earlyCloseAt_) {
      Close();  // the viewer gives up halfway (the early-close setting)
      return;
    }
    remaining = std::max(0.0f, video_ - shownFor);
    // With video 5 after 2 seconds, remaining is 3 and the bar stands at 0.4; with video 0 it is
    // full and the reward comes in this same update.
    if (Image* bar = progress.Get()) bar->fillAmount = video_ > 0 ? 1.0f - remaining / video_ : 1.0f;
    if (remaining <= 0) {
      // Set before the listener runs and tested above, so the reward is reported once per Open;
      // the screen stays up until Close.
      earned = true;
      SetText(countdown, "Reward earned");
      ShowClose(true, "CLOSE");
      if (listener_.earned) listener_.earned();
    } else {
      SetText(countdown, "Reward in " + Seconds(remaining));
    }
  }
}

void AdScreen::Reflect(TypeBuilder<AdScreen>& t) {
  t.Field("kind", &AdScreen::kind)
      .Field("card", &AdScreen::card)
      .Field("title", &AdScreen::title)
      .Field("text", &AdScreen::text)
      .Field("source", &AdScreen::source)
      .Field("action", &AdScreen::action)
      .Field("countdown", &AdScreen::countdown)
      .Field("progress", &AdScreen::progress)
      .Field("closeButton", &AdScreen::closeButton)
      .Field("closeLabel", &AdScreen::closeLabel)
      .Field("open", &AdScreen::open)
      .Field("earned", &AdScreen::earned)
      .Field("shownFor", &AdScreen::shownFor)
      .Field("remaining", &AdScreen::remaining)
      .Field("cardId", &AdScreen::cardId)
      .Method("Close", &AdScreen::Close)
      .Method("Action", &AdScreen::Action);
}
SNIPER_COMPONENT(AdScreen)

}  // namespace sniper
