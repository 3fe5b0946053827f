/*
 * Samples keyframe tracks at a time in seconds and finds states and parameters by name. Both
 * Evaluate overloads hold the end values outside the key range and interpolate linearly inside it;
 * the second also keeps its segment in the caller's hint and searches only when neither that
 * segment nor the next fits. Neither checks for an empty track, so the loader must refuse one.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace sniper {

const char* ParameterTypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    case AnimatorControllerParameterType::Trigger: return "Trigger";
  }
  return "?";
}

Vec3 TransformTrack::Evaluate(float seconds) const {
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // First key strictly after `seconds`; the one before it starts the segment.
  auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                [](float t, const AnimationKeyframe& k) { return t < k.time; });
  // With keys at 0.05 s (-0.04) and 0.2 s (0), 0.11 s gives w = 0.06 / 0.15 = 0.4 and the value
  // -0.024. Of keys sharing a time the last starts the segment, so the value jumps there.
  const AnimationKeyframe& b = *after;
  const AnimationKeyframe& a = *(after - 1);
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float w = (seconds - a.time) / span;
  return a.value + (b.value - a.value) * w;
}

Vec3 TransformTrack::Evaluate(float seconds, uint32_t& hint) const {
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // `after` is the first key strictly after `seconds` (as the search above
  // finds it): the one whose time is later while the one before is not.
  auto fits = [&](size_t j) { return j >= 1 && j < keys.size() && keys[j].time > seconds && keys[j - 1].time <= seconds; };
  // The hint may be 0 or stale: fits() checks its range and both key times, so a bad one costs a
  // search and not a wrong value.
  size_t after = hint;
  if (!fits(after)) {
    if (fits(after + 1)) {
      ++after;
    } else {
      after = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), seconds,
                                                   [](float t, const AnimationKeyframe& k) { return t < k.time; }) -
                                  keys.begin());
    }
  }
  hint = static_cast<uint32_t>(after);
  const AnimationKeyframe& b = keys[after];
  const AnimationKeyframe& a = keys[after - 1];
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float w = (seconds - a.time) / span;
  return a.value + (b.value - a.value) * w;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace sniper
