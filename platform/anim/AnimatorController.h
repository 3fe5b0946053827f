#pragma once
// An animator controller: the parameters, states and transitions that an
// Animator plays, read from a JSON file under assets/ ("anim/sniper_rifle.json"):
//
//   {
//     "parameters": [
//       {"name": "Fire", "type": "Trigger"},
//       {"name": "Aiming", "type": "Bool", "default": false},
//       {"name": "AnimState", "type": "Int", "default": 0},
//       {"name": "ReloadSpeed", "type": "Float", "default": 1.0}
//     ],
//     "defaultState": "Idle",                        (optional: the first state)
//     "states": [
//       {"name": "Idle", "loop": true},              (no tracks: length 1 s)
//       {"name": "Fire", "length": 0.2,
//        "tracks": [{"path": "Mesh", "property": "localPosition",
//                    "keys": [{"time": 0, "value": [0, 0, 0]},
//                             {"time": 0.05, "value": [0, 0, -0.04]},
//                             {"time": 0.2, "value": [0, 0, 0]}]}]},
//       {"name": "Reload", "length": 1.5, "speedParameter": "ReloadSpeed",
//        "events": [{"time": 1.2, "function": "OnMagazineIn"}]}
//     ],
//     "transitions": [
//       {"from": "Any State", "to": "Fire", "conditions": [{"parameter": "Fire"}],
//        "canTransitionToSelf": true},
//       {"from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.05},
//       {"from": "Idle", "to": "Reload", "conditions": [{"parameter": "AnimState", "mode": "Equals", "threshold": 2}]}
//     ]
//   }
//
// State keys: name, speed (1), length (seconds; default the last key time, or
// 1 s for a state without tracks), loop (false), speedParameter (a Float
// parameter multiplying the speed), writeDefaults (true: properties the state
// does not animate return to their rest values), tracks, events.
// Track properties: localPosition, localEulerAngles (degrees), localScale;
// "path" names a child of the animator's object ("" is the object itself);
// keys are interpolated linearly and hold their end values outside their range.
// Events call a method by name (a message to the animator's object) when the
// state's time passes "time" seconds, on every loop.
// Transition keys: from (a state or "Any State"), to, conditions, hasExitTime
// (false), exitTime (normalised, 1), duration (cross-fade seconds, 0), offset
// (normalised start time in the destination, 0), canTransitionToSelf (true;
// Any State transitions only). Condition modes: a Trigger needs none ("If");
// Bool "If" (true) or "IfNot" (false); Int and Float "Greater", "Less",
// "Equals", "NotEqual" with a "threshold". Any object may carry a "comment".
//
// Everything is checked at load; errors read "anim/x.json: /transitions/2/to:
// unknown state 'Reload'". After that the runtime trusts the data.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"

namespace sniper {

class LoadContext;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationKeyframe {
  float time = 0.0f;  // seconds from the start of the state
  Vec3 value{0, 0, 0};
};

struct TransformTrack {
  std::string path;  // child of the animator's object, "" for the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<AnimationKeyframe> keys;  // at least one, times non-decreasing

  Vec3 Evaluate(float seconds) const;
  // The same, starting from the segment found last (`hint`, updated): time
  // mostly moves on within a segment or into the next one.
  Vec3 Evaluate(float seconds, uint32_t& hint) const;
};

struct AnimationEvent {
  float time = 0.0f;  // seconds from the start of the state
  std::string function;
};

struct AnimatorState {
  std::string name;
  float speed = 1.0f;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  bool writeDefaults = true;
  int speedParameter = -1;  // index of a Float parameter, -1 for none
  std::vector<TransformTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalised time of the source state
  float duration = 0.0f;   // cross-fade, seconds
  float offset = 0.0f;     // normalised start time in the destination
  bool canTransitionToSelf = true;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> transitions;  // file order
  int defaultState = 0;

  // Transition indices in the order they are tried: Any State ones first,
  // then those leaving each state, each in file order.
  std::vector<int> anyStateTransitions;
  std::vector<std::vector<int>> transitionsFrom;  // by state index

  int FindState(std::string_view name) const;      // -1 when absent
  int FindParameter(std::string_view name) const;  // -1 when absent

  // Builds and checks a controller; null with the errors in `ctx` when bad.
  static std::shared_ptr<AnimatorController> FromJson(const Json& doc, LoadContext& ctx);
  // From text or a file; `file` names it in messages (the asset path).
  static std::shared_ptr<AnimatorController> FromText(const std::string& text, const std::string& file,
                                                      std::string& error);
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& fullPath, const std::string& file,
                                                      std::string& error);
};

}  // namespace sniper
