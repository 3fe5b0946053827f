#pragma once
// Where the main menu goes when it next becomes active: the in-game
// next-level button asks for the level list of the mode just played. The
// menus read the flags (BackClick carries them); the gameplay screens set
// them without knowing the menus.
namespace sniper {

struct MenuReturn {
  // Open the sniper (assault) level list at the next menu activation.
  static inline bool isNextSniper = false;
  static inline bool isNextAssult = false;
};

}  // namespace sniper
