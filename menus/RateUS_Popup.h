#pragma once
// The rate prompt: every (displayPopupAfter + 1)-th prompt check shows it
// while the game is not rated; its rate button starts the in-store review
// flow, falling back to the store page when the flow fails, and marks the
// game rated at once, whatever the flow does. The first prompt survives
// scene loads and stays the only one: a later one destroys itself.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class ReviewManager;
struct ReviewInfo;

class RateUS_Popup : public Behaviour {
 public:
  static inline Ref<RateUS_Popup> instance;  // the surviving prompt

  int displayPopupAfter = 3;  // prompt checks that pass silently before one shows the prompt
  Ref<GameObject> popUp;      // the prompt panel
  int rateUScount = 0;        // checks since the prompt last showed (not stored)
  std::unique_ptr<ReviewManager> _reviewManager;
  std::shared_ptr<ReviewInfo> _playReviewInfo;  // kept while the flow is launched

  // Stored "isRated" is 1.
  static bool isRated();
  static void SetIsRated(bool rated);

  RateUS_Popup();
  ~RateUS_Popup() override;

  void Awake() override;  // the first becomes the prompt and survives loads; later ones go
  void OnDestroy() override;

  // Counts one check; shows the prompt on every (displayPopupAfter + 1)-th
  // one while the game is not rated. True when it showed it.
  bool CheckRateUS();
  // The rate button (and the rate bonus of the main menu).
  void btnRateClick();
  void btnNoClick();

  static void Reflect(TypeBuilder<RateUS_Popup>& t);

 private:
  Routine Review();
};

}  // namespace sniper
