#pragma once
// The 32 object layers and masks of them (bit n = layer n). Names come from
// assets/physics/layers.json when it exists ({"layers": {"13": "BodyPart"}}),
// on top of the built-in ones (0 Default, 1 TransparentFX, 2 Ignore Raycast,
// 4 Water, 5 UI); a layer's number written as text ("13") always names it.
#include <initializer_list>
#include <string>
#include <string_view>

namespace sniper {

struct LayerMask {
  int value = 0;

  LayerMask() = default;
  LayerMask(int v) : value(v) {}
  operator int() const { return value; }

  // -1 (and a log line) for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty for a layer without a name.
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names are logged and left out.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace sniper
