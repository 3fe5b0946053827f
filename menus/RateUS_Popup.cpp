/*
 * Counts requests for a rating prompt and turns a yes into a review flow that runs as a coroutine.
 * CheckRateUS opens the panel, btnRateClick stores the rated mark and starts Review, and Review
 * waits first for the request, then for the launch.
 */
#include "menus/RateUS_Popup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/services/ExternalPages.h"
#include "platform/services/ReviewManager.h"
#include "save/SaveKeys.h"

namespace sniper {

namespace {
constexpr const char* kReviewRoutine = "Review";
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// ReviewManager, and unique_ptr needs the complete type to delete it.
RateUS_Popup::RateUS_Popup() = default;
RateUS_Popup::~RateUS_Popup() = default;

bool RateUS_Popup::isRated() { return SaveKeys::isRated().Get() == 1; }

void RateUS_Popup::SetIsRated(bool rated) { SaveKeys::isRated().Set(rated ? 1 : 0); }

void RateUS_Popup::Awake() {
  if (RateUS_Popup* first = instance.Get(); first && first != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  _reviewManager = std::make_unique<ReviewManager>();
}

void RateUS_Popup::OnDestroy() {
  // A duplicate destroyed by Awake also gets here, so the check keeps it from clearing the
  // surviving prompt's reference.
  if (instance.Get() == this) instance = nullptr;
}

bool RateUS_Popup::CheckRateUS() {
  if (isRated()) return false;
  // With displayPopupAfter at 3, checks 1 to 3 return false; the fourth makes the count 4, resets
  // it and shows the panel.
  if (++rateUScount <= displayPopupAfter) return false;
  rateUScount = 0;
  if (GameObject* prompt = popUp.Get()) prompt->SetActive(true);
  else Log::Warning("RateUS_Popup: no popUp on '" + gameObject()->Path() + "'");
  return true;
}

void RateUS_Popup::btnRateClick() {
  // Stops a flow still running from an earlier click, so that two do not run side by side.
  StopCoroutine(kReviewRoutine);
  StartCoroutine(kReviewRoutine, Review());
  SetIsRated(true);
  if (GameObject* prompt = popUp.Get()) prompt->SetActive(false);
}

void RateUS_Popup::btnNoClick() {
  if (GameObject* prompt = popUp.Get()) prompt->SetActive(false);
}

Routine RateUS_Popup::Review() {
  Log::Info("Review started");
  if (!_reviewManager) _reviewManager = std::make_unique<ReviewManager>();
  // The waits see plain pointers: the operations live in this frame (g++ 12
  // frees a shared_ptr captured into a co_await operand once too often).
  std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
  const ReviewOperation* asked = request.get();
  co_await WaitUntil([asked] { return asked->IsDone(); });
  if (request->failed()) {
    Log::Error("Error in Ingame rateus taking player to store_1");
    Application::OpenURL(ExternalPages::StorePage());
    co_return;
  }
  _playReviewInfo = request->result;
  std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
  const ReviewOperation* launched = launch.get();
  co_await WaitUntil([launched] { return launched->IsDone(); });
  _playReviewInfo.reset();
  if (launch->failed()) {
    Log::Error("Error in Ingame rateus taking player to store_2");
    Application::OpenURL(ExternalPages::StorePage());
  }
}

void RateUS_Popup::Reflect(TypeBuilder<RateUS_Popup>& t) {
  SNIPER_FIELDS(t, RateUS_Popup,
                displayPopupAfter, popUp, rateUScount);
  t.StaticField("instance", &RateUS_Popup::instance)
      .StaticMethod("isRated", &RateUS_Popup::isRated)
      .Method("CheckRateUS", &RateUS_Popup::CheckRateUS)
      .Method("btnRateClick", &RateUS_Popup::btnRateClick)
      .Method("btnNoClick", &RateUS_Popup::btnNoClick);
}
SNIPER_COMPONENT(RateUS_Popup)

}  // namespace sniper
