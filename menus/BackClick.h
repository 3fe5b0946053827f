#pragma once
// Panel navigation of the main menu. What the rest of the game needs of it
// for now: the two requests to open a level list when the menu next becomes
// active, which the in-game next-level button sets so the player lands back
// on the list of the mode just played.
#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace sniper {

class BackClick : public Behaviour {
 public:
  // Open the sniper (assault) level list at the next menu activation. Inline
  // so the gameplay screens can set them without linking the menus.
  static inline bool isNextSniper = false;
  static inline bool isNextAssult = false;

  static void Reflect(TypeBuilder<BackClick>& t);
};

}  // namespace sniper
