#pragma once
// The tween package's easing curves. Each maps progress 0..1 to an eased
// value that starts at exactly 0 and ends at exactly 1 (back and elastic
// curves overshoot in between), so a tween always lands on its target.
#include <string_view>

namespace sniper {

enum class EaseType {
  Linear = 0,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart,
  EaseInQuint, EaseOutQuint, EaseInOutQuint,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseInCirc, EaseOutCirc, EaseInOutCirc,
  EaseInBack, EaseOutBack, EaseInOutBack,
  EaseInElastic, EaseOutElastic, EaseInOutElastic,
  EaseInBounce, EaseOutBounce, EaseInOutBounce,
  Spring,
};

// Progress t is clamped to 0..1.
float Ease(EaseType type, float t);

// Scene files name curves as "linear", "easeOutBack", ...
const char* EaseName(EaseType type);
bool EaseFromName(std::string_view name, EaseType& out);

}  // namespace sniper
