#pragma once
// The in-store review flow: request a review flow (answered with a token or
// an error), then launch it with the token (answered with completion or an
// error). Both answers come later, never inside the call, as a store's do;
// callers wait for IsDone().
//
// On the desktop the flow is our own dialog (prefabs/ui/ReviewDialog, see
// ReviewDialog): the player picks one to five stars and sends, or closes it.
// Either way the launch completes without an error, as a store's flow does:
// it never tells whether a review was written. The request fails when the
// review service is switched off in the settings ("reviewService": false);
// the launch fails when the token is missing or spent, or the dialog cannot
// be shown.
#include <cstdint>
#include <memory>
#include <string>

namespace sniper {

// The token of one granted request; a launch spends it.
struct ReviewInfo {
  bool spent = false;
};

class ReviewOperation {
 public:
  bool IsDone() const;
  const std::string& error() const { return error_; }  // empty: no error
  bool failed() const { return IsDone() && !error_.empty(); }
  std::shared_ptr<ReviewInfo> result;  // the request's token (none for a launch or after an error)

  // The service's side: done from the next frame on, with or without an error.
  void CompleteNextFrame(std::string error = {});
  // Done now (the dialog was answered).
  void Complete(std::string error = {});

 private:
  bool completing_ = false;
  int64_t doneFromFrame_ = 0;
  std::string error_;
};

class ReviewManager {
 public:
  // Settings of this run: whether the review service answers at all, and
  // the dialog the desktop flow shows.
  static inline bool serviceAvailable = true;
  static inline std::string dialogPrefab = "prefabs/ui/ReviewDialog";

  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info);
};

}  // namespace sniper
