#pragma once
// The list of the controls screen (reached from pause): for each named
// button it shows, the keys, mouse buttons and gamepad buttons that the
// bindings file (assets/input/bindings.json) gives it, as they are bound now.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

struct InputBindings;
class Text;

class ControlsList : public Behaviour {
 public:
  Ref<Text> list;                    // where the lines go
  std::vector<std::string> buttons;  // named buttons to show, in order

  // One line per button: "Fire: LeftCtrl, left mouse button, gamepad RightTrigger";
  // a name the bindings lack reads "not bound".
  static std::string Describe(const InputBindings& bindings, const std::vector<std::string>& buttons);

  void OnEnable() override;
  static void Reflect(TypeBuilder<ControlsList>& t);
};

}  // namespace sniper
