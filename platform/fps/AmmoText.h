#pragma once
// A HUD ammunition counter: shows "magazine / reserve" for weapons with
// magazines, the reserve alone otherwise.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Text;

class AmmoText : public Behaviour {
 public:
  int ammoGui = 0;    // bullets in the magazine
  int ammoGui2 = 0;   // reserve
  bool showMags = true;
  Ref<Text> textComponent;  // the label; taken from this object when empty

  static void Reflect(TypeBuilder<AmmoText>& t);

  void Awake() override;
  void Update() override;

  // The label's text for the current values.
  std::string Format() const;

 private:
  int shownA_ = -1, shownB_ = -1;
  int shownMags_ = -1;
};

}  // namespace sniper
