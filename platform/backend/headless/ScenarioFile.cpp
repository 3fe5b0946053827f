/*
 * Turns a scenario document into a ScenarioFile and checks it on the way, so that a mistake shows
 * as an error line before a frame is run. Read loads the JSON and hands it to Parse, which walks
 * the top-level members first and the steps after them. A Checker shared by the whole walk gathers
 * the problems, and Parse succeeds when none were found. Each step keeps its JSON body beside the
 * few values copied out of it, and ScenarioRunner later reads that body without testing it again.
 * A rule loosened here therefore has to be matched by a test in the runner.
 */
#include "platform/backend/headless/ScenarioFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/LoadContext.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputCodes.h"
#include "platform/services/WallClock.h"

namespace sniper {

namespace {

// The longest a single wait may run: a typo of a few zeros must not hang a
// test run (scaled or real seconds; frames at 60 a second).
constexpr double kMaxWaitSeconds = 3600;
// 216000 is 3600 seconds times 60 frames. The error texts further down spell out both limits as
// plain digits, so a change here has to be made there too.
constexpr int64_t kMaxWaitFrames = 216000;

// The comparison is made in double, before any narrowing: 1e39 is above the largest float, about
// 3.4e38, and converting it first would be undefined.
bool InFloatRange(const Json& v) { return std::fabs(v.get<double>()) <= std::numeric_limits<float>::max(); }

}  // namespace

// Gives back the form ReadTypedValue accepts, a single member named after the kind, so an int of 3
// becomes {"int": 3}. The runner compares that member name as well as the value.
Json TypedValue::ToJson() const {
  switch (kind) {
    case Kind::Int: return {{"int", i}};
    case Kind::Float: return {{"float", f}};
    case Kind::String: return {{"string", s}};
  }
  // A kind outside the three gives JSON null.
  return nullptr;
}

// On success sets the kind and the one member that goes with it, leaving the other members of out
// as they were. On failure out is untouched and problem says why.
bool ReadTypedValue(const Json& j, TypedValue& out, std::string& problem) {
  if (!j.is_object() || j.size() != 1) {
    problem = "expected a typed value: {\"int\": 3}, {\"float\": 3.3} or {\"string\": \"Yes\"}";
    return false;
  }
  // The size test above guarantees exactly one member, so begin() can be dereferenced and no
  // second key is silently ignored.
  auto [key, v] = *j.items().begin();
  if (key == "int" && v.is_number_integer()) {
    // Read as 64 bits so the range can be tested before narrowing: 3000000000 is reported here and
    // does not wrap to a negative int.
    int64_t x = v.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) {
      problem = "int out of 32-bit range";
      return false;
    }
    out.kind = TypedValue::Kind::Int;
    out.i = static_cast<int>(x);
    return true;
  }
  // Stands before the accepting branch so that a number too large gets its own message. Whole
  // numbers count as numbers, so {"float": 3} is accepted.
  if (key == "float" && v.is_number() && !InFloatRange(v)) {
    problem = "float out of range";
    return false;
  }
  if (key == "float" && v.is_number()) {
    out.kind = TypedValue::Kind::Float;
    out.f = v.get<float>();
    return true;
  }
  if (key == "string" && v.is_string()) {
    out.kind = TypedValue::Kind::String;
    out.s = v.get<std::string>();
    return true;
  }
  // Also reached when the key is right and the value is not, as with {"int": 3.5}.
  problem = "expected {\"int\": integer}, {\"float\": number} or {\"string\": text}";
  return false;
}

namespace {

// Gathers problems and carries on, so one run can show several mistakes in a file. It holds a
// reference to the file name, which must outlive it. The helpers that return a bool or a pointer
// use false or null to say that the value cannot be used and has been reported.
struct Checker {
  const std::string& file;
  std::vector<std::string> errors;
  // A line comes out as "demo.json: /steps/3/for: expected a number >= 0", with the JSON pointer
  // naming the member at fault.
  void Err(const std::string& ptr, const std::string& what) { errors.push_back(file + ": " + ptr + ": " + what); }
  // An empty string is treated like a missing one, and out keeps its old value in both cases.
  bool Str(const Json& o, const char* key, const std::string& ptr, std::string& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) {
      Err(ptr + "/" + key, "expected a non-empty string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // Despite its name, positive lets zero through and refuses what is below it. With positive false
  // a negative number passes too, which axis values need.
  bool Num(const Json& o, const char* key, const std::string& ptr, double& out, bool positive = true) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number() || (positive && it->get<double>() < 0)) {
      Err(ptr + "/" + key, positive ? "expected a number >= 0" : "expected a number");
      return false;
    }
    out = it->get<double>();
    return true;
  }
  // A duration in seconds, 0 up to the longest wait.
  bool Seconds(const Json& o, const char* key, const std::string& ptr, double& out) {
    // Num has already refused a missing, non-numeric or negative value. Exactly 3600 still passes
    // the test below, and a larger value has been copied to out by the time false is returned.
    if (!Num(o, key, ptr, out)) return false;
    if (out > kMaxWaitSeconds) {
      Err(ptr + "/" + key, "a wait of at most 3600 seconds");
      return false;
    }
    return true;
  }
  // A member that must have one type when present.
  void Typed(const Json& o, const char* key, const std::string& ptr, bool (Json::*is)() const noexcept,
             const char* expected) {
    // The test is passed in as a pointer to a Json member function such as &Json::is_boolean. A
    // missing member is accepted, which suits optional ones.
    auto it = o.find(key);
    if (it != o.end() && !((*it).*is)()) Err(ptr + "/" + key, expected);
  }
  // "near": a number or an array of numbers.
  void Near(const Json& e, const std::string& ptr) {
    if (!e.contains("near")) return;
    // An empty array is refused because it would compare nothing. The elements must be numbers
    // themselves, so [1, 2] passes and [[1, 2]] does not.
    const Json& n = e["near"];
    bool numbers = n.is_number() || (n.is_array() && !n.empty());
    if (n.is_array())
      for (const Json& x : n) numbers &= x.is_number();
    if (!numbers) Err(ptr + "/near", "expected a number or an array of numbers");
  }
  // At most (or, when required, exactly) one comparison: eq, ne, lt, gt, near (+ tol).
  void Comparison(const Json& e, const std::string& ptr, bool required) {
    // Each contains() adds 0 or 1: {"gt": 1, "lt": 5} gives 2 and is refused, since the runner's
    // Compare would look at the first operator it knows and drop the other.
    int ops = 0;
    for (const char* op : {"eq", "ne", "lt", "gt", "near"}) ops += e.contains(op);
    if (ops > 1 || (required && ops == 0)) Err(ptr, "needs exactly one of eq, ne, lt, gt, near");
    // Compare reads these two as doubles without testing them, so text has to be stopped here. The
    // eq and ne members may hold any JSON value.
    for (const char* op : {"lt", "gt"})
      if (e.contains(op) && !e[op].is_number()) Err(ptr + "/" + op, "expected a number");
    Near(e, ptr);
    if (e.contains("tol") && (!e["tol"].is_number() || e["tol"].get<double>() < 0)) Err(ptr + "/tol", "expected a number >= 0");
  }
  // A registered class by name, or null (with the error).
  const TypeInfo* Class(const Json& o, const char* key, const std::string& ptr) {
    // Callers go on with the null result and check the rest of the step, so a wrong class name
    // does not hide a second mistake.
    std::string name;
    if (!Str(o, key, ptr, name)) return nullptr;
    const TypeInfo* info = TypeRegistry::Find(name);
    if (!info) Err(ptr + "/" + key, "no class '" + name + "' is registered");
    return info;
  }
  const FieldInfo* StaticField(const Json& o, const TypeInfo* info, const std::string& ptr) {
    std::string name;
    // The field name is read before info is tested, so a missing "field" is reported even beside
    // an unknown class. A null info adds no message because Class has given one.
    if (!Str(o, "field", ptr, name) || !info) return nullptr;
    const FieldInfo* f = info->FindStaticField(name);
    if (!f) {
      std::string known;
      // The names the class does have go into the message, joined by commas, so a misspelling can
      // be put right from the error alone.
      for (const FieldInfo& k : info->staticFields) known += (known.empty() ? "" : ", ") + k.name;
      Err(ptr + "/field", info->name + " has no static field '" + name + "'" + (known.empty() ? "" : " (it has " + known + ")"));
    }
    return f;
  }
  // Reads the value into scratch storage of the field's type when that type
  // is a plain one, so a wrong value is a bad file rather than a failed run.
  void FieldValue(const Json& o, const FieldInfo* f, const std::string& ptr) {
    // A missing value is reported before the field is looked at, so the two mistakes do not hide
    // each other.
    if (!o.contains("value")) {
      Err(ptr + "/value", "expected the value to set");
      return;
    }
    // A null field means the caller has reported it; without a field there is no type to test the
    // value against.
    if (!f) return;
    const std::string& t = f->type->name;
    LoadContext ctx(file);
    const Json& v = o["value"];
    const std::string vp = ptr + "/value";
    // The reader writes through a bare pointer, so the scratch variable has to be at least as
    // large as the type being read. Types that share a branch use one large enough for the group,
    // such as a Vec4 for the vectors, Quaternion and Color. A type in none of the branches is not
    // tried here and meets its reader when the step is carried out.
    if (t == "bool") {
      bool x;
      f->type->read(&x, v, ctx, vp);
    } else if (t == "int" || t == "int64" || t == "enum") {
      int64_t x;
      f->type->read(&x, v, ctx, vp);
    } else if (t == "float" || t == "double") {
      double x;
      f->type->read(&x, v, ctx, vp);
    } else if (t == "string") {
      std::string x;
      f->type->read(&x, v, ctx, vp);
    } else if (t == "Vector2" || t == "Vector3" || t == "Vector4" || t == "Quaternion" || t == "Color") {
      Vec4 x;
      f->type->read(&x, v, ctx, vp);
    }
    // The context was built with the file name, so its messages are copied across as they stand
    // and not passed through Err, which would put the name in front again.
    for (auto& e : ctx.errors) errors.push_back(e);
  }
  void Set(const Json& s, const std::string& ptr) {
    // The presence of "component" decides what "set" means: without it a class name, with it the
    // path of an object.
    if (!s.contains("component")) {  // a static field of a class
      const TypeInfo* info = Class(s, "set", ptr);
      FieldValue(s, StaticField(s, info, ptr), ptr);
      return;
    }
    std::string path, field;
    // The path is tested for being non-empty and no more, because the objects it could name exist
    // only once a scene is running.
    Str(s, "set", ptr, path);
    const TypeInfo* info = Class(s, "component", ptr);
    // The error does not clear info, so the field and value are still checked against the class
    // that was named.
    if (info && !info->isComponent) Err(ptr + "/component", "'" + info->name + "' is not a component");
    const FieldInfo* f = nullptr;
    if (Str(s, "field", ptr, field) && info) {
      f = info->FindField(field);
      if (!f) Err(ptr + "/field", info->name + " has no field '" + field + "'");
    }
    // Called even when f is null, so that a missing "value" is still reported.
    FieldValue(s, f, ptr);
  }
  void StaticCall(const Json& s, const std::string& ptr) {
    const TypeInfo* info = Class(s, "call", ptr);
    std::string method;
    if (!Str(s, "method", ptr, method) || !info) return;
    const StaticMethodInfo* m = info->FindStaticMethod(method);
    if (!m) {
      std::string known;
      for (const StaticMethodInfo& k : info->staticMethods) known += (known.empty() ? "" : ", ") + k.name;
      Err(ptr + "/method", info->name + " has no static operation '" + method + "'" +
                               (known.empty() ? " (name a component with \"component\" for a method of an object)" : " (it has " + known + ")"));
      return;
    }
    // A null pointer stands for an absent argument, which differs from an argument written as JSON
    // null: an operation that takes none refuses the latter.
    const Json* arg = s.contains("arg") ? &s["arg"] : nullptr;
    // Stays null while the argument fits; otherwise it holds the end of the message, as in "takes
    // an integer argument".
    const char* want = nullptr;
    switch (m->arg) {
      case ArgKind::None: if (arg) want = "no argument"; break;
      case ArgKind::Bool: if (!arg || !arg->is_boolean()) want = "a boolean argument"; break;
      case ArgKind::Int: if (!arg || !arg->is_number_integer()) want = "an integer argument"; break;
      // A whole number is accepted for a float parameter, while the Int case above refuses 1.5.
      case ArgKind::Float: if (!arg || !arg->is_number()) want = "a number argument"; break;
      case ArgKind::String: if (!arg || !arg->is_string()) want = "a string argument"; break;
      case ArgKind::Object: if (!arg || !arg->is_string()) want = "an object path argument"; break;
    }
    if (want) Err(ptr + "/arg", info->name + "." + method + " takes " + want);
    // The comparison is optional, since a call may be made for its effect alone. When one is
    // given, the runner tests the result with it.
    Comparison(s, ptr, false);
  }
  // The device steps a recording holds; false when `op` is none of them.
  bool Device(const Json& s, const std::string& op, const std::string& ptr) {
    // The result tells which kind of step it is and not whether it is correct: a key step with a
    // bad name still returns true, with the error recorded.
    auto downFlag = [&] {
      if (!s.contains("down") || !s["down"].is_boolean()) Err(ptr + "/down", "expected true (pressed) or false (let go)");
    };
    auto pair = [&](const char* key, bool positive) {
      // Indexing a const Json by a key it lacks is undefined, so callers must know the key is
      // there: the op was found by contains(), and "position" is tested before it is passed.
      const Json& v = s[key];
      bool ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
      // Sizes must be whole and at least 1, so [1920, 1080] passes while [0, 1080] and [1.5, 2] do
      // not. Positions skip this and may be negative or fractional.
      if (ok && positive) ok = v[0].get<double>() >= 1 && v[1].get<double>() >= 1 && v[0].is_number_integer() && v[1].is_number_integer();
      if (!ok) Err(ptr + "/" + key, positive ? "expected [width, height] in whole pixels >= 1" : "expected [x, y]");
    };
    auto name = [&](const char* key, auto fromName, const char* what) {
      // The runner dereferences the result of the same lookup without a test, so an unknown name
      // must not get past this line.
      if (!s[key].is_string() || !fromName(s[key].get<std::string>())) Err(ptr + "/" + key, std::string("expected ") + what);
    };
    if (op == "key") {
      name("key", KeyCodeFromName, "a key name (as in the bindings file)");
      downFlag();
    } else if (op == "mouse_button") {
      // The type test comes first in the condition because get on a text value would throw and end
      // the parse without a report.
      if (!s["mouse_button"].is_number_integer() || s["mouse_button"].get<int64_t>() < 0 || s["mouse_button"].get<int64_t>() >= kMouseButtonCount)
        Err(ptr + "/mouse_button", "expected a mouse button 0 to " + std::to_string(kMouseButtonCount - 1));
      downFlag();
    } else if (op == "mouse_move" || op == "mouse_position") {
      pair(op.c_str(), false);
    } else if (op == "wheel") {
      if (!s["wheel"].is_number()) Err(ptr + "/wheel", "expected notches, a number");
    } else if (op == "pad_axis") {
      name("pad_axis", GamepadAxisFromName, "a gamepad axis name");
      if (!s.contains("value") || !s["value"].is_number()) Err(ptr + "/value", "expected a number");
    } else if (op == "pad_button") {
      name("pad_button", GamepadButtonFromName, "a gamepad button name");
      downFlag();
    } else if (op == "release_all") {
      if (s["release_all"] != true) Err(ptr + "/release_all", "expected true");
    } else if (op == "pointer") {
      if (!s["pointer"].is_number_integer()) Err(ptr + "/pointer", "expected a pointer id");
      // A missing action becomes JSON null, which equals none of the three words and so falls into
      // the same error.
      const Json a = s.value("action", Json());
      if (a != "down" && a != "up" && a != "move") Err(ptr + "/action", "expected down, up or move");
      if (!s.contains("position")) Err(ptr + "/position", "expected [x, y] in screen pixels");
      else pair("position", false);
      // The button may be left out; the runner then takes 0, the left one.
      if (s.contains("button") && (!s["button"].is_number_integer() || s["button"].get<int64_t>() < 0 || s["button"].get<int64_t>() > 2))
        Err(ptr + "/button", "expected 0 (left), 1 (right) or 2 (middle)");
    } else if (op == "screen") {
      pair("screen", true);
    } else {
      return false;
    }
    return true;
  }
  void WaitUntil(const Json& s, const std::string& ptr) {
    // The condition has the same form as the body of an expect step, so one check serves both and
    // the runner evaluates them with one function.
    Expect(s["wait_until"], ptr + "/wait_until");
    double t = 0;
    // Seconds accepts 0, which would leave no time to wait, so zero is refused separately. The
    // timeout is mandatory, because Seconds reports a missing member.
    if (Seconds(s, "timeout", ptr, t) && t <= 0) Err(ptr + "/timeout", "expected a number of seconds > 0");
    if (s.contains("real") && !s["real"].is_boolean()) Err(ptr + "/real", "expected true (real seconds) or false (scaled)");
  }
  // Expectations on engine and static state; false when `e` is none of them.
  bool StateExpect(const Json& e, const std::string& ptr) {
    std::string s;
    // The first member found decides the kind, in the same order as the runner's Evaluate. If the
    // two orders differed, the runner could read members that were checked for another kind.
    if (e.contains("static")) {
      const TypeInfo* info = Class(e, "static", ptr);
      StaticField(e, info, ptr);
      Comparison(e, ptr, true);
    } else if (e.contains("time_scale")) {
      if (!e["time_scale"].is_number() || e["time_scale"].get<double>() < 0) Err(ptr + "/time_scale", "expected a number >= 0");
      if (e.contains("tol") && (!e["tol"].is_number() || e["tol"].get<double>() < 0)) Err(ptr + "/tol", "expected a number >= 0");
    } else if (e.contains("transform")) {
      Str(e, "transform", ptr, s);
      // Either one is enough, and both may be given; the runner then requires both to hold.
      if (!e.contains("position") && !e.contains("rotation")) Err(ptr, "a transform expectation needs position or rotation");
      for (const char* what : {"position", "rotation"}) {
        if (!e.contains(what)) continue;
        const Json& p = e[what];
        const std::string pp = ptr + "/" + what;
        // The two names differ in their first letter, which is enough to tell them apart here.
        const bool rot = what[0] == 'r';
        if (!p.is_object() || !p.contains("near")) {
          Err(pp, std::string("expected {\"near\": ") + (rot ? "[x, y, z] degrees or [x, y, z, w]" : "[x, y, z]") + ", \"tol\": t}");
          continue;
        }
        const Json& n = p["near"];
        // Three numbers suit both kinds, as coordinates or as angles in degrees. Four are accepted
        // for a rotation alone, as a quaternion.
        bool ok = n.is_array() && (n.size() == 3 || (rot && n.size() == 4));
        // Testing ok in the loop condition keeps n[i] from being used on something that is not an
        // array.
        for (size_t i = 0; ok && i < n.size(); ++i) ok = n[i].is_number();
        if (!ok) Err(pp + "/near", rot ? "expected [x, y, z] degrees or a quaternion [x, y, z, w]" : "expected [x, y, z]");
        if (p.contains("tol") && (!p["tol"].is_number() || p["tol"].get<double>() < 0)) Err(pp + "/tol", "expected a number >= 0");
        // Extra members are refused because a misspelt "tol" would otherwise quietly leave the
        // runner's default in force, 0.01 for a position or 0.5 degrees for a rotation.
        for (auto& [k, v] : p.items())
          if (k != "near" && k != "tol") Err(pp + "/" + k, "unknown key (near, tol)");
      }
    } else if (e.contains("analytics_count")) {
      Str(e, "analytics_count", ptr, s);
      if (!e.contains("eq") || !e["eq"].is_number_integer() || e["eq"].get<int64_t>() < 0) Err(ptr + "/eq", "expected a whole count >= 0");
    } else {
      return false;
    }
    return true;
  }
  void Expect(const Json& e, const std::string& ptr) {
    if (!e.is_object()) {
      Err(ptr, "expected an object");
      return;
    }
    // A holder for names that need checking but not keeping, since the runner takes them from the
    // step's body. As in StateExpect, the order of the branches must stay that of Evaluate: an
    // object with both "pref" and "path" is a preference check in both places.
    std::string s;
    if (e.contains("pref")) {
      Str(e, "pref", ptr, s);
      // The typed value is parsed for its errors and then dropped; Evaluate parses it again when
      // the step runs.
      TypedValue tv;
      std::string problem;
      if (!e.contains("eq")) Err(ptr + "/eq", "a preference expectation needs \"eq\" with a typed value");
      else if (!ReadTypedValue(e["eq"], tv, problem)) Err(ptr + "/eq", problem);
    } else if (e.contains("pref_absent")) {
      Str(e, "pref_absent", ptr, s);
    } else if (e.contains("log")) {
      Str(e, "log", ptr, s);
    } else if (e.contains("log_count")) {
      Str(e, "log_count", ptr, s);
      if (!e.contains("eq") || !e["eq"].is_number_integer()) Err(ptr + "/eq", "expected an integer count");
    } else if (e.contains("analytics")) {
      Str(e, "analytics", ptr, s);
    } else if (e.contains("scene")) {
      Str(e, "scene", ptr, s);
    } else if (e.contains("active")) {
      Str(e, "active", ptr, s);
      if (!e.contains("eq") || !e["eq"].is_boolean()) Err(ptr + "/eq", "expected true or false");
      Typed(e, "self", ptr, &Json::is_boolean, "expected true or false");
    } else if (StateExpect(e, ptr)) {
    } else if (e.contains("path")) {
      // The three names are checked for presence alone. Whether the object, component and field
      // exist is found out during the run, where a missing one makes the expectation fail.
      Str(e, "path", ptr, s);
      Str(e, "component", ptr, s);
      Str(e, "field", ptr, s);
      int ops = 0;
      for (const char* op : {"eq", "ne", "lt", "gt", "near"}) ops += e.contains(op);
      if (ops != 1) Err(ptr, "a field expectation needs exactly one of eq, ne, lt, gt, near");
      Typed(e, "lt", ptr, &Json::is_number, "expected a number");
      Typed(e, "gt", ptr, &Json::is_number, "expected a number");
      Near(e, ptr);
      if (e.contains("tol") && (!e["tol"].is_number() || e["tol"].get<double>() < 0))
        Err(ptr + "/tol", "expected a number >= 0");
    } else {
      Err(ptr, "unknown expectation (pref, pref_absent, log, log_count, analytics, analytics_count, scene, active, "
               "static, time_scale, transform, or path+component+field)");
    }
  }
};

}  // namespace

bool ScenarioFile::Read(const std::string& file, ScenarioFile& out, std::string& error) {
  Json doc;
  // If loading fails, error comes from the loader and out has not been touched.
  if (!SceneLoader::ReadJsonFile(file, doc, error)) return false;
  return Parse(doc, file, out, error);
}

bool ScenarioFile::Parse(const Json& doc, const std::string& file, ScenarioFile& out, std::string& error) {
  Checker c{file, {}};
  // Starts from a fresh value, so nothing from an earlier parse shows through. After a failure out
  // may be partly filled and is not meant to be used.
  out = ScenarioFile{};
  out.file = file;
  if (!doc.is_object()) {
    error = file + ": /: a scenario is a JSON object";
    return false;
  }
  for (auto& [key, v] : doc.items()) {
    // A misspelt top-level key is an error, because ignoring "step" or "pref" would run a
    // different scenario from the one written. "comment" passes this list, and nothing below reads
    // it.
    static const char* keys[] = {"version", "comment", "recorded", "seed", "screen", "dpi", "prefs", "ads", "scene", "frame_times", "wall_clock", "steps"};
    if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
      c.Err("/" + key, "unknown key (version, recorded, seed, screen, dpi, prefs, ads, scene, frame_times, wall_clock, steps)");
  }
  if (doc.contains("recorded")) {
    if (!doc["recorded"].is_object()) c.Err("/recorded", "expected an object (what the recorder noted)");
    out.recorded = true;
    if (!doc.contains("version")) c.Err("/version", "a recording states its format version");
  }
  if (doc.contains("screen")) {
    const Json& sc = doc["screen"];
    // The tests run from left to right: the shape comes first, so that indexing and get see an
    // array of two integers.
    if (!sc.is_array() || sc.size() != 2 || !sc[0].is_number_integer() || !sc[1].is_number_integer() ||
        sc[0].get<int64_t>() < 1 || sc[1].get<int64_t>() < 1 || sc[0].get<int64_t>() > 65536 || sc[1].get<int64_t>() > 65536) {
      c.Err("/screen", "expected [width, height] in pixels, each 1 to 65536");
    } else {
      out.screenWidth = sc[0].get<int>();
      out.screenHeight = sc[1].get<int>();
    }
  }
  if (doc.contains("dpi")) {
    if (!doc["dpi"].is_number() || doc["dpi"].get<double>() <= 0 || !InFloatRange(doc["dpi"]))
      c.Err("/dpi", "expected a number > 0");
    else out.dpi = doc["dpi"].get<float>();
  }
  if (doc.contains("frame_times")) {
    const Json& ft = doc["frame_times"];
    if (!ft.is_array()) {
      c.Err("/frame_times", "expected an array of frame lengths in seconds");
    } else {
      out.frameTimes.reserve(ft.size());
      for (size_t i = 0; i < ft.size(); ++i) {
        // Written as a negated >= so that a NaN, possible in a document built in code, is refused
        // as well.
        if (!ft[i].is_number() || !(ft[i].get<double>() >= 0) || ft[i].get<double>() > 3600) {
          c.Err("/frame_times/" + std::to_string(i), "expected a frame length in seconds, 0 to 3600");
          // Stops at the first bad entry, so a long list with a systematic mistake gives one line
          // and not thousands.
          break;
        }
        out.frameTimes.push_back(ft[i].get<double>());
      }
    }
  }
  if (doc.contains("version")) {
    const Json& v = doc["version"];
    // The JSON parser stores a plain 1 as unsigned, while 1.0 and -1 are other kinds and are
    // refused. A document built in code needs an unsigned value here, and likewise for "seed" and
    // a step's "frame".
    if (!v.is_number_unsigned()) c.Err("/version", "expected the format version, a whole number");
    else if (v.get<uint64_t>() != kFormatVersion)
      c.Err("/version", "format version " + v.dump() + ", this build reads version " + std::to_string(kFormatVersion));
  }
  if (doc.contains("seed")) {
    if (!doc["seed"].is_number_unsigned()) c.Err("/seed", "expected a whole number >= 0");
    else out.seed = doc["seed"].get<uint64_t>();
  }
  if (doc.contains("prefs")) {
    if (!doc["prefs"].is_object()) {
      c.Err("/prefs", "expected an object of typed values");
    } else {
      for (auto& [key, v] : doc["prefs"].items()) {
        TypedValue tv;
        std::string problem;
        if (!ReadTypedValue(v, tv, problem)) c.Err("/prefs/" + key, problem);
        else out.prefs.emplace_back(key, tv);
      }
    }
  }
  if (doc.contains("ads")) {
    // Words of the game's --ads flag; the game checks them before the run.
    const Json& ads = doc["ads"];
    if (!ads.is_array()) c.Err("/ads", "expected an array of --ads words");
    else
      for (size_t i = 0; i < ads.size(); ++i) {
        if (!ads[i].is_string()) c.Err("/ads/" + std::to_string(i), "expected an --ads word");
        else out.ads.push_back(ads[i].get<std::string>());
      }
    // Set apart from the list so that an empty array, which names no words, can be told from a
    // file without "ads".
    out.adsGiven = true;
  }
  if (doc.contains("wall_clock")) {
    WallClock::TimePoint start;
    std::string problem;
    if (!doc["wall_clock"].is_string()) {
      c.Err("/wall_clock", "expected a local date and time with its offset, such as \"2027-01-01T23:59:50+01:00\"");
    } else if (!WallClock::ParseIso(doc["wall_clock"].get<std::string>(), start, out.wallClockOffset, problem)) {
      c.Err("/wall_clock", problem);
    } else {
      // The instant and the offset are kept separately: "2027-01-01T23:59:50+01:00" is 22:59:50
      // UTC, stored as 1798844390 with an offset of 3600.
      out.wallClockUnix = WallClock::UnixSeconds(start);
    }
  }
  if (doc.contains("scene")) {
    if (!doc["scene"].is_string()) c.Err("/scene", "expected a scene name");
    else out.scene = doc["scene"].get<std::string>();
  }
  // The array must be there but may be empty, which gives a scenario that merely starts up and
  // loads its scene.
  if (!doc.contains("steps") || !doc["steps"].is_array()) {
    c.Err("/steps", "expected an array of steps");
  } else {
    const Json& steps = doc["steps"];
    // The highest frame stamp met so far; steps without a stamp leave it alone.
    int64_t lastFrame = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      std::string ptr = "/steps/" + std::to_string(i);
      const Json& s = steps[i];
      ScenarioStep st;
      // The step is kept whole because the runner reads arguments, comparisons and device data
      // straight from it.
      st.body = s;
      st.pointer = ptr;
      if (!s.is_object() || s.empty()) {
        c.Err(ptr, "a step is an object such as {\"wait\": 1}");
        continue;
      }
      // Device steps first: their "down" flag is not the "down" step.
      static const char* ops[] = {"key", "mouse_button", "mouse_move", "mouse_position", "wheel", "pad_axis",
                                  "pad_button", "release_all", "pointer", "screen",
                                  "wait", "wait_frames", "wait_real", "wait_until", "press", "hold", "down", "up",
                                  "axis", "aim", "click", "call", "set", "set_pref", "load_scene", "expect"};
      // The order of the list decides, not the order of members in the file, so {"mouse_button":
      // 0, "down": true} is a mouse_button step.
      for (const char* op : ops) {
        if (s.contains(op)) {
          st.op = op;
          break;
        }
      }
      if (st.op.empty()) {
        // Names the member most likely meant as the step. Members are sorted by name, so in
        // {"frame": 5, "jump": 1} the first is "frame", and the next one, "jump", is reported.
        c.Err(ptr, "unknown step: " + (s.size() == 1 || s.begin().key() != "frame" ? s.begin().key() : std::next(s.begin()).key()));
        continue;
      }
      if (s.contains("frame")) {
        if (!s["frame"].is_number_unsigned() || s["frame"].get<uint64_t>() < 1 || s["frame"].get<uint64_t>() > INT32_MAX) {
          c.Err(ptr + "/frame", "expected the frame number it lands in, from 1");
        } else {
          st.frame = s["frame"].get<int64_t>();
          // Equal stamps are accepted, so several steps can land in the same frame.
          if (st.frame < lastFrame) c.Err(ptr + "/frame", "frame " + std::to_string(st.frame) + " comes after frame " + std::to_string(lastFrame));
          // Keeps the highest stamp after one that goes backwards: for 10, 4, 7 both 4 and 7 are
          // reported against 10.
          lastFrame = std::max(lastFrame, st.frame);
        }
      }
      // A device step needs nothing copied out of it, so it is stored at once and skips the
      // branches for scripted steps.
      if (c.Device(s, st.op, ptr)) {
        out.steps.push_back(std::move(st));
        continue;
      }
      if (st.op == "wait" || st.op == "wait_real") {
        c.Seconds(s, st.op.c_str(), ptr, st.seconds);
      } else if (st.op == "wait_frames") {
        const Json& f = s["wait_frames"];
        // Tested as 64 bits before the narrowing to int below.
        if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() > kMaxWaitFrames)
          c.Err(ptr + "/wait_frames", "expected a whole number from 0 to 216000");
        else st.frames = f.get<int>();
      } else if (st.op == "press" || st.op == "down" || st.op == "up" || st.op == "aim" || st.op == "click" ||
                 st.op == "load_scene") {
        c.Str(s, st.op.c_str(), ptr, st.name);
      } else if (st.op == "hold") {
        c.Str(s, "hold", ptr, st.name);
        c.Seconds(s, "for", ptr, st.seconds);
      } else if (st.op == "axis") {
        c.Str(s, "axis", ptr, st.name);
        double v = 0;
        if (c.Num(s, "value", ptr, v, false)) {
          // The size is tested on the absolute value, so that an axis value of -1 passes and the
          // cast to float stays defined.
          if (std::fabs(v) <= std::numeric_limits<float>::max()) st.value = static_cast<float>(v);
          else c.Err(ptr + "/value", "number out of range");
        }
      } else if (st.op == "call" && !s.contains("component")) {
        c.StaticCall(s, ptr);
      } else if (st.op == "call") {
        // Component and method have to be present, but neither is looked up: an object's component
        // is known when the step runs, so a wrong name there fails the step and not the file. A
        // static call is checked in full by StaticCall.
        std::string tmp;
        c.Str(s, "call", ptr, st.name);
        c.Str(s, "component", ptr, tmp);
        c.Str(s, "method", ptr, tmp);
      } else if (st.op == "set") {
        c.Set(s, ptr);
      } else if (st.op == "wait_until") {
        c.WaitUntil(s, ptr);
        st.seconds = s.value("timeout", 0.0);
      } else if (st.op == "set_pref") {
        c.Str(s, "set_pref", ptr, st.name);
        std::string problem;
        // When "value" is missing the reader is not called and problem stays empty, which selects
        // the general message below.
        if (!s.contains("value") || !ReadTypedValue(s["value"], st.typed, problem))
          c.Err(ptr + "/value", problem.empty() ? "expected a typed value" : problem);
      } else if (st.op == "expect") {
        c.Expect(s["expect"], ptr + "/expect");
      }
      // Stored even if a check failed, since the errors gathered so far already make the parse
      // return false.
      out.steps.push_back(std::move(st));
    }
  }
  if (!c.errors.empty()) {
    // Joins the messages with newlines, replacing whatever error held before.
    error.clear();
    for (auto& e : c.errors) error += (error.empty() ? "" : "\n") + e;
    return false;
  }
  return true;
}

}  // namespace sniper
