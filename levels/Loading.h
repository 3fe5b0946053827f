#pragma once
// The loading overlay: shown while a scene loads asynchronously, with a
// progress bar and a percentage. It removes its own object once the load is
// done (or has failed: the error is in the log and the game stays where it
// was).
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace sniper {

class Image;
class Text;

class Loading : public Behaviour {
 public:
  Ref<Image> loadingBar;               // progress bar (fill), optional
  Ref<Text> LoadingCounter;            // progress text
  std::shared_ptr<AsyncOperation> a;   // the load in progress, none before it starts

  // Shows the overlay, then after `delay` scaled seconds starts a
  // single-scene load of `level` (a scene name or a build index).
  void LoadLevel(const std::string& level, float delay);
  void LoadLevel(int level, float delay);

  void OnEnable() override;  // empty bar, "0 %", time scale back to 1 after 3 s
  void Update() override;    // progress display; removes the overlay when done

  // Delayed call: the time scale back to 1 whatever paused it.
  void JustWait();

  // The percentage text of a progress of 0..1: "50 %", "37.5 %"; longer
  // numbers are cut to their first four characters ("12.3 %").
  static std::string FormatProgress(float progress);

  static void Reflect(TypeBuilder<Loading>& t);

 private:
  Routine LoadAfterDelay(std::string sceneName, int buildIndex, float delay);
  void Begin(std::string sceneName, int buildIndex, float delay);
};

}  // namespace sniper
