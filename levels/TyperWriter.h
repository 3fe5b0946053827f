#pragma once
// Types its label's text out one character at a time.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/core/Routine.h"

namespace sniper {

class Text;

class TyperWriter : public Behaviour {
 public:
  Ref<Text> txt;            // the label on this object, taken at creation
  std::string story;        // the whole text, taken from the label at creation
  float textTimer = 0.05f;  // seconds per character, game time

  void Awake() override;
  Routine PlayText();

  static void Reflect(TypeBuilder<TyperWriter>& t);
};

}  // namespace sniper
