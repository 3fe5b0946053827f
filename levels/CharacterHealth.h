#pragma once
// What the level widgets read of a character's damage model: the hit points
// they draw. The damage model (a combat component) implements it; the widget
// finds it on its own object.
namespace sniper {

class CharacterHealth {
 public:
  virtual ~CharacterHealth() = default;
  // The live value: it follows every hit.
  virtual const float& HitPoints() const = 0;
};

}  // namespace sniper
