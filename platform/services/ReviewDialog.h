#pragma once
// The desktop's review flow: a dialog of five stars, a send button and a
// "not now" button, shown on top of everything by ReviewManager's launch.
// Sending (with one to five stars picked) or closing completes the launch;
// the dialog removes itself either way. Taken away before an answer (its
// object destroyed), the launch fails.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Button;
class Image;
class ReviewOperation;
class Text;

class ReviewDialog : public Behaviour {
 public:
  std::vector<Ref<Image>> stars;                 // first to fifth
  Color starOn{1.0f, 0.8f, 0.25f, 1.0f};         // a picked star
  Color starOff{1.0f, 1.0f, 1.0f, 0.25f};        // one not picked
  Ref<Button> sendButton;                        // usable once a star is picked
  Ref<Text> message;                             // the line under the stars
  int rating = 0;                                // stars picked, 0 = none yet

  void Awake() override;      // no star picked, send not usable
  void OnDestroy() override;  // gone before an answer: the launch fails

  void Rate(int starCount);  // the star buttons, 1 to 5
  void Send();               // the send button
  void Close();              // "not now"

  // ReviewManager's side: the launch this dialog answers.
  void Begin(std::shared_ptr<ReviewOperation> launch);

  static void Reflect(TypeBuilder<ReviewDialog>& t);

 private:
  void Finish();
  std::shared_ptr<ReviewOperation> launch_;
};

}  // namespace sniper
