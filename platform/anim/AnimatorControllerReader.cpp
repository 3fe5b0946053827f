// Reading and checking controller files. Every problem is reported with the
// file and the JSON pointer of the offending value, and all of them are
// collected so one pass over a broken file shows everything wrong with it.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace sniper {

namespace {

// The reserved source name in transitions. ReadStates refuses it as a state name, so in a "from"
// it can only mean kAnyState.
constexpr const char* kAnyStateName = "Any State";

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Pointers are built by appending one segment to the parent's. The document root is "", so its
// keys come out as "/states", and nested calls give paths such as "/states/1/tracks/0/keys".
std::string KeyPointer(const std::string& base, const char* key) { return base + "/" + key; }
std::string IndexPointer(const std::string& base, size_t i) { return base + "/" + std::to_string(i); }

// Words for the "found ..." half of a type error. The object case is the fall-through, so it must
// stay last.
const char* JsonTypeName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}

// Small typed accessors over one JSON object that report into the context.
class Reader {
 public:
  // Keeps a reference, not a copy: the context must outlive the Reader, and FromJson reads the
  // collected errors from it afterwards.
  explicit Reader(LoadContext& ctx) : ctx_(ctx) {}

  void Error(const std::string& ptr, const std::string& what) { ctx_.Error(ptr, what); }

  // An object whose keys are all among `allowed` (a "comment" is always allowed).
  bool Object(const Json& j, const std::string& ptr, std::initializer_list<const char*> allowed) {
    // False means only that `j` is not an object, in which case callers skip it because no key can
    // be looked up. An unknown key is reported but still returns true, so the known keys beside it
    // are checked in the same pass.
    if (!j.is_object()) {
      Error(ptr, std::string("expected an object, found ") + JsonTypeName(j));
      return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      bool known = k == "comment";
      for (const char* a : allowed) known = known || k == a;
      if (!known) Error(KeyPointer(ptr, k.c_str()), "unknown key " + Quoted(k));
    }
    return true;
  }

  // The result points into the parsed document, so it is valid only while that document is alive
  // and unchanged. Null means the key is absent; a key holding JSON null is found and then fails
  // the type check.
  const Json* Find(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  // Each returns false when the key is present but wrong, or required and absent.
  bool String(const Json& obj, const char* key, const std::string& ptr, std::string& out, bool required) {
    const Json* v = Find(obj, key);
    // For an optional key Missing returns true and `out` is left untouched, which is how the
    // defaults in the structs survive. Callers that must tell "absent" from "given" have to ask
    // Find as well.
    if (!v) return Missing(ptr, key, required);
    if (!v->is_string()) return Wrong(ptr, key, "a string", *v);
    out = v->get<std::string>();
    return true;
  }
  bool Number(const Json& obj, const char* key, const std::string& ptr, float& out, bool required) {
    const Json* v = Find(obj, key);
    if (!v) return Missing(ptr, key, required);
    if (!v->is_number()) return Wrong(ptr, key, "a number", *v);
    double d = v->get<double>();
    // The limit lies just under the largest float (about 3.4e38), so the narrowing cast below
    // stays in range. 1e39 is a valid double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return Wrong(ptr, key, "a finite number", *v);
    out = static_cast<float>(d);
    return true;
  }
  bool Integer(const Json& obj, const char* key, const std::string& ptr, int& out, bool required) {
    const Json* v = Find(obj, key);
    if (!v) return Missing(ptr, key, required);
    if (!IsInt(*v)) return Wrong(ptr, key, "an integer", *v);
    // Read through double because IsInt also accepts whole numbers written as floats, such as 2.0.
    // A double holds every 32-bit int exactly, so the cast loses nothing.
    out = static_cast<int>(v->get<double>());
    return true;
  }
  bool Bool(const Json& obj, const char* key, const std::string& ptr, bool& out, bool required) {
    const Json* v = Find(obj, key);
    if (!v) return Missing(ptr, key, required);
    if (!v->is_boolean()) return Wrong(ptr, key, "true or false", *v);
    out = v->get<bool>();
    return true;
  }
  bool Vec3Value(const Json& obj, const char* key, const std::string& ptr, Vec3& out) {
    const Json* v = Find(obj, key);
    if (!v) return Missing(ptr, key, true);
    bool ok = v->is_array() && v->size() == 3;
    // `ok` is part of the loop condition, so elements are looked at only once the value is known
    // to be an array of three, and the loop stops at the first bad one.
    for (size_t i = 0; ok && i < 3; ++i) ok = (*v)[i].is_number() && std::isfinite((*v)[i].get<double>());
    if (!ok) return Wrong(ptr, key, "[x, y, z]", *v);
    out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
  }
  // Returns null both for an absent array and for one of the wrong type. The second has been
  // reported, and so has the first if the key was required, so callers can simply skip a null.
  const Json* Array(const Json& obj, const char* key, const std::string& ptr, bool required) {
    const Json* v = Find(obj, key);
    if (!v) {
      Missing(ptr, key, required);
      return nullptr;
    }
    if (!v->is_array()) {
      Wrong(ptr, key, "an array", *v);
      return nullptr;
    }
    return v;
  }

  static bool IsInt(const Json& v) {
    // The range is compared as double, so a wide integer such as 4294967296 is refused before any
    // cast to int.
    if (v.is_number_integer()) return v.get<double>() >= -2147483648.0 && v.get<double>() <= 2147483647.0;
    if (!v.is_number_float()) return false;
    // Accepts a float only if it has no fraction and fits an int: 2.0 passes, 2.5 does not.
    double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0;
  }

 private:
  // The return value is the accessor's own result: true for an optional key, where absence is
  // fine, and false after reporting a required one.
  bool Missing(const std::string& ptr, const char* key, bool required) {
    if (required) Error(KeyPointer(ptr, key), "missing");
    return !required;
  }
  // Always false, so an accessor can report and fail in a single return statement.
  bool Wrong(const std::string& ptr, const char* key, const char* expected, const Json& found) {
    Error(KeyPointer(ptr, key), std::string("expected ") + expected + ", found " + JsonTypeName(found));
    return false;
  }

  LoadContext& ctx_;
};

// Exact, case-sensitive match; `out` is written only on success. A new parameter type needs an
// entry here, a case in the default switch of ReadParameters and a place in the mode checks of
// ReadCondition.
bool ParseParameterType(const std::string& s, AnimatorControllerParameterType& out) {
  static const std::pair<const char*, AnimatorControllerParameterType> kTypes[] = {
      {"Float", AnimatorControllerParameterType::Float},
      {"Int", AnimatorControllerParameterType::Int},
      {"Bool", AnimatorControllerParameterType::Bool},
      {"Trigger", AnimatorControllerParameterType::Trigger},
  };
  for (auto& [name, type] : kTypes)
    if (s == name) {
      out = type;
      return true;
    }
  return false;
}

bool ParseProperty(const std::string& s, AnimatedProperty& out) {
  if (s == "localPosition") out = AnimatedProperty::LocalPosition;
  else if (s == "localEulerAngles") out = AnimatedProperty::LocalEulerAngles;
  else if (s == "localScale") out = AnimatedProperty::LocalScale;
  else return false;
  return true;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
  static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
  };
  for (auto& [name, mode] : kModes)
    if (s == name) {
      out = mode;
      return true;
    }
  return false;
}

// Appends in file order. Must run before the states and transitions are read, since they look
// parameters up by name and store the index into this vector.
void ReadParameters(Reader& r, const Json& list, const std::string& ptr, AnimatorController& c) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& pj = list[i];
    std::string pp = IndexPointer(ptr, i);
    if (!r.Object(pj, pp, {"name", "type", "default"})) continue;
    AnimatorControllerParameter p;
    bool ok = r.String(pj, "name", pp, p.name, true);
    if (ok && p.name.empty()) {
      r.Error(KeyPointer(pp, "name"), "empty name");
      ok = false;
    }
    // Only parameters already stored are searched, so the later of two equal names gets the error
    // and the first declaration stays in place.
    if (ok && c.FindParameter(p.name) >= 0) {
      r.Error(KeyPointer(pp, "name"), "parameter " + Quoted(p.name) + " is declared twice");
      ok = false;
    }
    std::string typeName;
    // Without a usable type the parameter is not stored at all, because speed parameters and
    // conditions are checked against its type.
    if (!r.String(pj, "type", pp, typeName, true)) continue;
    if (!ParseParameterType(typeName, p.type)) {
      r.Error(KeyPointer(pp, "type"), "unknown type " + Quoted(typeName) + " (Trigger, Bool, Int or Float)");
      continue;
    }
    // The type decides which field the default goes into, which is why it is parsed first. In the
    // cases below the read stands left of `&& ok`, so it runs and reports even if the name was
    // already bad.
    if (r.Find(pj, "default")) {
      switch (p.type) {
        case AnimatorControllerParameterType::Float: ok = r.Number(pj, "default", pp, p.defaultFloat, false) && ok; break;
        case AnimatorControllerParameterType::Int: ok = r.Integer(pj, "default", pp, p.defaultInt, false) && ok; break;
        case AnimatorControllerParameterType::Bool: ok = r.Bool(pj, "default", pp, p.defaultBool, false) && ok; break;
        case AnimatorControllerParameterType::Trigger:
          r.Error(KeyPointer(pp, "default"), "a Trigger has no default");
          ok = false;
          break;
      }
    }
    // Kept even when partly bad so later references to it do not pile up errors.
    if (!p.name.empty() && c.FindParameter(p.name) < 0) c.parameters.push_back(std::move(p));
  }
}

// Adds the track to the state only if every part of it was good. Key errors do not stop the loop,
// so several bad keys in one track are all reported.
void ReadTrack(Reader& r, const Json& tj, const std::string& tp, AnimatorState& s) {
  if (!r.Object(tj, tp, {"path", "property", "keys"})) return;
  TransformTrack track;
  bool ok = r.String(tj, "path", tp, track.path, false);
  std::string prop;
  if (r.String(tj, "property", tp, prop, true)) {
    if (!ParseProperty(prop, track.property)) {
      r.Error(KeyPointer(tp, "property"),
              "unknown property " + Quoted(prop) + " (localPosition, localEulerAngles or localScale)");
      ok = false;
    }
  } else {
    ok = false;
  }
  const Json* keys = r.Array(tj, "keys", tp, true);
  if (!keys) return;
  std::string kp = KeyPointer(tp, "keys");
  if (keys->empty()) {
    r.Error(kp, "a track needs at least one key");
    return;
  }
  for (size_t k = 0; k < keys->size(); ++k) {
    const Json& kj = (*keys)[k];
    std::string kkp = IndexPointer(kp, k);
    if (!r.Object(kj, kkp, {"time", "value"})) {
      ok = false;
      continue;
    }
    AnimationKeyframe key;
    bool keyOk = r.Number(kj, "time", kkp, key.time, true);
    keyOk = r.Vec3Value(kj, "value", kkp, key.value) && keyOk;
    if (!keyOk) {
      ok = false;
      continue;
    }
    if (key.time < 0) {
      r.Error(KeyPointer(kkp, "time"), "must be >= 0");
      ok = false;
      continue;
    }
    // Compared with the last accepted key, not the previous one in the file. With times 0, 0.5,
    // 0.2, 0.4 both 0.2 and 0.4 are reported, as each lies before 0.5. Equal times pass.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      r.Error(KeyPointer(kkp, "time"), "keys must be in time order");
      ok = false;
      continue;
    }
    track.keys.push_back(key);
  }
  if (!ok || track.keys.empty()) return;
  // One track per path and property: the Animator keeps a single track index for each state and
  // binding (trackOf_), so a second track for the same target would have no slot.
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    if (s.tracks[i].path == track.path && s.tracks[i].property == track.property) {
      r.Error(tp, Quoted(track.path) + " " + prop + " is already animated by track " + std::to_string(i));
      return;
    }
  }
  s.tracks.push_back(std::move(track));
}

// Pushes one state for each list entry, even a faulty one, so that indices follow the file and
// transitions naming a state with some other error still resolve.
void ReadStates(Reader& r, const Json& list, const std::string& ptr, AnimatorController& c) {
  if (list.empty()) r.Error(ptr, "a controller needs at least one state");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& sj = list[i];
    std::string sp = IndexPointer(ptr, i);
    AnimatorState s;
    if (!r.Object(sj, sp, {"name", "speed", "length", "loop", "writeDefaults", "speedParameter", "tracks", "events"})) {
      s.name = "#" + std::to_string(i);  // placeholder keeps state indices in file order
      c.states.push_back(std::move(s));
      continue;
    }
    if (r.String(sj, "name", sp, s.name, true)) {
      if (s.name.empty()) r.Error(KeyPointer(sp, "name"), "empty name");
      else if (s.name == kAnyStateName) r.Error(KeyPointer(sp, "name"), "'Any State' is reserved");
      else if (c.FindState(s.name) >= 0) r.Error(KeyPointer(sp, "name"), "state " + Quoted(s.name) + " is declared twice");
    }
    r.Number(sj, "speed", sp, s.speed, false);
    r.Bool(sj, "loop", sp, s.loop, false);
    r.Bool(sj, "writeDefaults", sp, s.writeDefaults, false);
    std::string speedParam;
    // String also succeeds when the key is absent, leaving speedParam empty. An absent key and an
    // empty string therefore both keep speedParameter at -1.
    if (r.String(sj, "speedParameter", sp, speedParam, false) && !speedParam.empty()) {
      int p = c.FindParameter(speedParam);
      if (p < 0) r.Error(KeyPointer(sp, "speedParameter"), "unknown parameter " + Quoted(speedParam));
      else if (c.parameters[p].type != AnimatorControllerParameterType::Float)
        r.Error(KeyPointer(sp, "speedParameter"), "parameter " + Quoted(speedParam) + " is not a Float");
      else s.speedParameter = p;
    }
    // Tracks come before the length, which may be derived from their last keys, and events come
    // after it, since their times are checked against it.
    if (const Json* tracks = r.Array(sj, "tracks", sp, false)) {
      for (size_t t = 0; t < tracks->size(); ++t)
        ReadTrack(r, (*tracks)[t], IndexPointer(KeyPointer(sp, "tracks"), t), s);
    }

    float length = 0;
    bool explicitLength = r.Find(sj, "length") != nullptr;
    if (explicitLength) {
      if (r.Number(sj, "length", sp, length, false) && length <= 0) {
        r.Error(KeyPointer(sp, "length"), "must be > 0");
        explicitLength = false;
      }
    }
    // A length of the wrong type leaves `length` at 0 and a non-positive one clears the flag, so
    // both fall to the derived length. s.length thus ends up above zero either way, and the event
    // checks below have a usable range.
    if (explicitLength && length > 0) {
      s.length = length;
      for (size_t t = 0; t < s.tracks.size(); ++t) {
        const auto& keys = s.tracks[t].keys;
        if (keys.back().time > s.length)
          r.Error(IndexPointer(KeyPointer(IndexPointer(KeyPointer(sp, "tracks"), t), "keys"), keys.size() - 1),
                  "key time " + Str(keys.back().time) + " is past the state's length " + Str(s.length));
      }
    } else {
      float last = 0;
      // The last key has the greatest time in its track because ReadTrack keeps them in order, and
      // back() is valid because it stores no empty track. Tracks ending at 0.2 and 0.35 give a
      // length of 0.35; a lone key at 0 gives 1.
      for (auto& t : s.tracks) last = std::max(last, t.keys.back().time);
      s.length = last > 0 ? last : 1.0f;
    }

    if (const Json* events = r.Array(sj, "events", sp, false)) {
      for (size_t e = 0; e < events->size(); ++e) {
        const Json& ej = (*events)[e];
        std::string ep = IndexPointer(KeyPointer(sp, "events"), e);
        if (!r.Object(ej, ep, {"time", "function"})) continue;
        AnimationEvent ev;
        bool ok = r.Number(ej, "time", ep, ev.time, true);
        // The read comes before `&& ok` so that a bad time does not hide a bad function name.
        ok = r.String(ej, "function", ep, ev.function, true) && ok;
        if (!ok) continue;
        if (ev.function.empty()) r.Error(KeyPointer(ep, "function"), "empty method name");
        else if (ev.time < 0 || ev.time > s.length)
          r.Error(KeyPointer(ep, "time"), "must be within the state's length 0.." + Str(s.length));
        else s.events.push_back(std::move(ev));
      }
      // The file may list events in any order, but AnimatorState promises them sorted by time. The
      // stable sort keeps file order for equal times: A at 0.5, B at 0.2, C at 0.5 becomes B, A,
      // C.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    c.states.push_back(std::move(s));
  }
}

// Adds the condition to `t` only when it is entirely valid. ReadTransitions relies on this: it
// compares the number stored with the number listed to find out whether one failed.
void ReadCondition(Reader& r, const Json& cj, const std::string& cp, AnimatorController& c,
                   AnimatorStateTransition& t) {
  if (!r.Object(cj, cp, {"parameter", "mode", "threshold"})) return;
  std::string name;
  if (!r.String(cj, "parameter", cp, name, true)) return;
  int p = c.FindParameter(name);
  if (p < 0) {
    r.Error(KeyPointer(cp, "parameter"), "unknown parameter " + Quoted(name));
    return;
  }
  AnimatorCondition cond;
  cond.parameter = p;
  const AnimatorControllerParameterType type = c.parameters[p].type;
  std::string modeName;
  // cond.mode starts as If, so the mode alone cannot show whether the file gave one. Only a
  // Trigger may leave it out.
  bool hasMode = r.Find(cj, "mode") != nullptr;
  if (hasMode) {
    if (!r.String(cj, "mode", cp, modeName, false)) return;
    if (!ParseMode(modeName, cond.mode)) {
      r.Error(KeyPointer(cp, "mode"), "unknown mode " + Quoted(modeName));
      return;
    }
  }
  bool numeric = type == AnimatorControllerParameterType::Int || type == AnimatorControllerParameterType::Float;
  bool isFlag = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
  // A Trigger with no mode keeps the initial If; an explicit "If" is accepted too.
  if (type == AnimatorControllerParameterType::Trigger) {
    if (hasMode && cond.mode != AnimatorConditionMode::If) {
      r.Error(KeyPointer(cp, "mode"), "a Trigger condition takes no mode but 'If'");
      return;
    }
  } else if (!hasMode) {
    r.Error(KeyPointer(cp, "mode"), std::string("missing (") +
                                        (numeric ? "Greater, Less, Equals or NotEqual" : "If or IfNot") + ")");
    return;
  } else if (numeric == isFlag) {
    // numeric and isFlag must differ. Int with "If" is true/true and Bool with "Greater" is
    // false/false, so both are refused; Float with "Less" is true/false and passes.
    r.Error(KeyPointer(cp, "mode"), "mode " + Quoted(modeName) + " does not apply to " +
                                        ParameterTypeName(type) + " parameter " + Quoted(name));
    return;
  }
  if (numeric) {
    // An Int parameter needs a whole threshold, so 2.5 is refused for it, although the value is
    // then stored in the same float field that Float conditions use.
    if (type == AnimatorControllerParameterType::Int) {
      int th = 0;
      if (!r.Integer(cj, "threshold", cp, th, true)) return;
      cond.threshold = static_cast<float>(th);
    } else if (!r.Number(cj, "threshold", cp, cond.threshold, true)) {
      return;
    }
  } else if (r.Find(cj, "threshold")) {
    r.Error(KeyPointer(cp, "threshold"), std::string("a ") + ParameterTypeName(type) + " condition has no threshold");
    return;
  }
  t.conditions.push_back(cond);
}

// Resolves state and parameter names to indices, so both lists must be complete by now. `ok`
// decides whether the transition is stored; errors that leave it true still make FromJson reject
// the controller.
void ReadTransitions(Reader& r, const Json& list, const std::string& ptr, AnimatorController& c) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& tj = list[i];
    std::string tp = IndexPointer(ptr, i);
    if (!r.Object(tj, tp, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                           "canTransitionToSelf"}))
      continue;
    AnimatorStateTransition t;
    bool ok = true;
    std::string from, to;
    if (r.String(tj, "from", tp, from, true)) {
      if (from == kAnyStateName) {
        t.from = AnimatorStateTransition::kAnyState;
      } else if ((t.from = c.FindState(from)) < 0) {
        r.Error(KeyPointer(tp, "from"), "unknown state " + Quoted(from));
        // FindState's -1 is also the value of kAnyState. Without clearing `ok`, a transition from
        // a misspelt state would be stored as one from Any State.
        ok = false;
      }
    } else {
      ok = false;
    }
    if (r.String(tj, "to", tp, to, true)) {
      if (to == kAnyStateName) {
        r.Error(KeyPointer(tp, "to"), "cannot go to 'Any State'");
        ok = false;
      } else if ((t.to = c.FindState(to)) < 0) {
        r.Error(KeyPointer(tp, "to"), "unknown state " + Quoted(to));
        ok = false;
      }
    } else {
      ok = false;
    }
    if (const Json* conds = r.Array(tj, "conditions", tp, false)) {
      for (size_t k = 0; k < conds->size(); ++k)
        ReadCondition(r, (*conds)[k], IndexPointer(KeyPointer(tp, "conditions"), k), c, t);
      // Clearing `ok` also keeps the "needs conditions or an exit time" check below from adding a
      // second error when the only condition was bad.
      ok = ok && t.conditions.size() == conds->size();  // a bad condition was reported already
    }
    ok = r.Bool(tj, "hasExitTime", tp, t.hasExitTime, false) && ok;
    // hasExitTime must be read before this. The presence test is needed because an exitTime that
    // merely keeps its default of 1 must not count as "set" without an exit.
    if (r.Find(tj, "exitTime")) {
      if (r.Number(tj, "exitTime", tp, t.exitTime, false)) {
        if (t.exitTime < 0) r.Error(KeyPointer(tp, "exitTime"), "must be >= 0");
        else if (!t.hasExitTime) r.Error(KeyPointer(tp, "exitTime"), "set, but hasExitTime is false");
      }
    }
    if (r.Number(tj, "duration", tp, t.duration, false) && t.duration < 0)
      r.Error(KeyPointer(tp, "duration"), "must be >= 0");
    if (r.Number(tj, "offset", tp, t.offset, false) && (t.offset < 0 || t.offset > 1))
      r.Error(KeyPointer(tp, "offset"), "must be within 0..1");
    // Find comes first because Bool succeeds for an absent key as well. An unknown source state
    // left t.from at -1, which equals kAnyState, so it does not draw this error on top of its own.
    if (r.Find(tj, "canTransitionToSelf") && r.Bool(tj, "canTransitionToSelf", tp, t.canTransitionToSelf, false) &&
        t.from != AnimatorStateTransition::kAnyState)
      r.Error(KeyPointer(tp, "canTransitionToSelf"), "applies only to 'Any State' transitions");
    // With neither conditions nor an exit time the transition would have nothing to wait for.
    if (ok && t.conditions.empty() && !t.hasExitTime)
      r.Error(tp, "a transition needs conditions or an exit time");
    if (ok) c.transitions.push_back(std::move(t));
  }
}

}  // namespace

// Order matters: parameters, then states, then transitions, because each step looks up names
// stored by the earlier ones. The returned controller holds indices only, for states, parameters
// and transitions alike.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc, LoadContext& ctx) {
  auto c = std::make_shared<AnimatorController>();
  c->path = ctx.file;
  Reader r(ctx);
  // The caller's context may already hold errors, so success is judged by whether the count grew
  // during this call, not by the list being empty.
  size_t errorsBefore = ctx.errors.size();
  if (!r.Object(doc, "", {"parameters", "states", "transitions", "defaultState"})) return nullptr;
  if (const Json* params = r.Array(doc, "parameters", "", false)) ReadParameters(r, *params, "/parameters", *c);
  if (const Json* states = r.Array(doc, "states", "", true)) ReadStates(r, *states, "/states", *c);
  std::string def;
  // String is true for an absent optional key, so Find is needed to avoid looking up an empty
  // name. Without the key defaultState stays 0, the first state.
  if (r.String(doc, "defaultState", "", def, false) && r.Find(doc, "defaultState")) {
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) {
      r.Error("/defaultState", "unknown state " + Quoted(def));
      c->defaultState = 0;
    }
  }
  if (const Json* transitions = r.Array(doc, "transitions", "", false))
    ReadTransitions(r, *transitions, "/transitions", *c);
  if (ctx.errors.size() != errorsBefore) return nullptr;

  // Built only after the error check, when each `from` is a valid state index or kAnyState. With
  // states Idle, Fire, Reload and transitions Any State to Fire, Fire to Idle, Idle to Reload,
  // anyStateTransitions is {0} and transitionsFrom is {2}, {1}, {}. States without exits get an
  // empty list, so lookup by state index needs no bounds test.
  c->transitionsFrom.assign(c->states.size(), {});
  for (size_t i = 0; i < c->transitions.size(); ++i) {
    int from = c->transitions[i].from;
    if (from == AnimatorStateTransition::kAnyState) c->anyStateTransitions.push_back(static_cast<int>(i));
    else c->transitionsFrom[from].push_back(static_cast<int>(i));
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& text, const std::string& file,
                                                                 std::string& error) {
  Json doc;
  // Text that is not valid JSON stops here with the parser's message in `error`; content errors
  // are gathered in the context and joined into one string below.
  if (!DataFile::ParseJson(text, file, doc, error)) return nullptr;
  LoadContext ctx(file);
  auto c = FromJson(doc, ctx);
  if (!c) error = ctx.Joined();
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& fullPath, const std::string& file,
                                                                 std::string& error) {
  std::string text;
  // `fullPath` is what gets opened; `file` goes into the messages and, through the context,
  // becomes the controller's asset path.
  if (!DataFile::ReadText(fullPath, text, error, file)) return nullptr;
  return FromText(text, file, error);
}

namespace {
// Registers the loader from a constructor, so the static object below is enough to make
// controllers loadable as assets. This runs during static initialisation, whose order between
// source files is not fixed, so it must not rely on another file's globals being ready.
struct ControllerLoaderRegistrar {
  ControllerLoaderRegistrar() {
    Assets::RegisterLoader(typeid(AnimatorController), "AnimatorController",
                           [](const std::string& fullPath, const std::string& assetPath,
                              std::string& error) -> std::shared_ptr<Asset> {
                             return AnimatorController::LoadFile(fullPath, assetPath, error);
                           });
  }
};
ControllerLoaderRegistrar s_controllerLoader;
}  // namespace

}  // namespace sniper
