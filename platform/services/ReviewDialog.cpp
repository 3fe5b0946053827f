/*
 * Drives the star dialog and reports its end to the ReviewOperation handed over in Begin. Rate
 * stores the rating and enables the send button; Send and Close both end in Finish, which
 * completes the operation and destroys the object. launch_ is cleared once it has been answered,
 * so a launch gets one answer from here.
 */
#include "platform/services/ReviewDialog.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/ReviewManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {
constexpr int kMaxStars = 5;
}  // namespace

void ReviewDialog::Awake() {
  rating = 0;
  for (const Ref<Image>& star : stars)
    if (Image* image = star.Get()) image->color = starOff;
  if (Button* send = sendButton.Get()) send->interactable = false;
}

void ReviewDialog::Begin(std::shared_ptr<ReviewOperation> launch) { launch_ = std::move(launch); }

void ReviewDialog::Rate(int starCount) {
  // Out-of-range counts are pulled in, 0 to 1 and 9 to 5, so a call here always leaves a rating
  // that Send accepts.
  rating = std::clamp(starCount, 1, kMaxStars);
  // Star i is lit when i < rating: a rating of 3 lights indices 0, 1 and 2.
  for (size_t i = 0; i < stars.size(); ++i)
    if (Image* image = stars[i].Get()) image->color = static_cast<int>(i) < rating ? starOn : starOff;
  if (Button* send = sendButton.Get()) send->interactable = true;
  if (Text* line = message.Get()) line->text = rating == kMaxStars ? "Thank you!" : "Tell us what to make better.";
}

void ReviewDialog::Send() {
  if (rating == 0) return;  // nothing picked yet: the button is not usable
  Log::Info("review sent: " + std::to_string(rating) + " of 5 stars");
  Finish();
}

void ReviewDialog::Close() {
  Log::Info("review dialog closed without a review");
  Finish();
}

void ReviewDialog::Finish() {
  if (launch_) launch_->Complete();
  // Emptied before the object goes, so OnDestroy does not report an answered launch as failed.
  launch_.reset();
  Destroy(gameObject());
}

void ReviewDialog::OnDestroy() {
  if (launch_) launch_->Complete("the review dialog was closed before an answer");
  launch_.reset();
}

void ReviewDialog::Reflect(TypeBuilder<ReviewDialog>& t) {
  t.Field("stars", &ReviewDialog::stars)
      .Field("starOn", &ReviewDialog::starOn)
      .Field("starOff", &ReviewDialog::starOff)
      .Field("sendButton", &ReviewDialog::sendButton)
      .Field("message", &ReviewDialog::message)
      .Field("rating", &ReviewDialog::rating)
      .Method("Rate", &ReviewDialog::Rate)
      .Method("Send", &ReviewDialog::Send)
      .Method("Close", &ReviewDialog::Close);
}
SNIPER_COMPONENT(ReviewDialog)

}  // namespace sniper
