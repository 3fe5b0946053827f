/*
 * Runs the review flow in two steps through operations that callers poll. RequestReviewFlow yields
 * a token; LaunchReviewFlow spends it, shows the dialog and leaves the operation for the dialog to
 * complete. Outcomes known at once go through CompleteNextFrame, so IsDone stays false for the
 * rest of the calling frame.
 */
#include "platform/services/ReviewManager.h"

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/ReviewDialog.h"

namespace sniper {

bool ReviewOperation::IsDone() const { return completing_ && Time::frameCount() >= doneFromFrame_; }

// The first completion wins and later ones are ignored. Called in frame 100, it makes IsDone true
// from frame 101.
void ReviewOperation::CompleteNextFrame(std::string error) {
  if (completing_) return;
  error_ = std::move(error);
  completing_ = true;
  doneFromFrame_ = Time::frameCount() + 1;
}

void ReviewOperation::Complete(std::string error) {
  if (completing_) return;
  error_ = std::move(error);
  completing_ = true;
  doneFromFrame_ = Time::frameCount();
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation>();
  if (!serviceAvailable) {
    op->CompleteNextFrame("the review service is switched off in the settings");
    return op;
  }
  op->result = std::make_shared<ReviewInfo>();
  op->CompleteNextFrame();
  return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) {
  auto op = std::make_shared<ReviewOperation>();
  if (!info || info->spent) {
    op->CompleteNextFrame(info ? "the review token was used already" : "no review token");
    return op;
  }
  // Spent before the dialog is loaded, so a launch that fails to show it uses up the token too.
  info->spent = true;
  std::string error;
  std::shared_ptr<Prefab> prefab = Assets::Load<Prefab>(dialogPrefab, &error);
  GameObject* dialog = prefab ? Instantiate(prefab) : nullptr;
  ReviewDialog* flow = dialog ? dialog->GetComponent<ReviewDialog>() : nullptr;
  if (!flow) {
    if (dialog) GameObject::Destroy(dialog);
    op->CompleteNextFrame("the review dialog cannot be shown" + (error.empty() ? std::string() : ": " + error));
    return op;
  }
  // Lets the dialog, and the launch waiting on it, outlive a scene change.
  Object::DontDestroyOnLoad(dialog);
  flow->Begin(op);
  return op;
}

}  // namespace sniper
