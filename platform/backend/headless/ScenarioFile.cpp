/*
 * Turns a scenario JSON document into a ScenarioFile and checks its shape before anything runs.
 * Read loads the file and hands it to Parse, which walks the top-level keys and then each step,
 * passing expectations to Checker::Expect. Problems are gathered in one Checker instead of ending
 * the parse at the first, so a single run reports them together, each with the file name and a
 * JSON pointer. The output can be partly filled on failure and is meaningful only when the result
 * is true.
 */
#include "platform/backend/headless/ScenarioFile.h"

#include "platform/core/SceneManager.h"

namespace sniper {

// Writes the same one-key form that ReadTypedValue accepts, so an Int of 3 becomes {"int": 3} and
// reads back as an Int.
Json TypedValue::ToJson() const {
  switch (kind) {
    case Kind::Int: return {{"int", i}};
    case Kind::Float: return {{"float", f}};
    case Kind::String: return {{"string", s}};
  }
  return nullptr;
}

// The key, not the JSON number's form, picks the kind: {"float": 3} is a Float, while {"int": 3.0}
// is refused because 3.0 is not stored as an integer. On failure `problem` is set and `out` is
// left as it was.
bool ReadTypedValue(const Json& j, TypedValue& out, std::string& problem) {
  if (!j.is_object() || j.size() != 1) {
    problem = "expected a typed value: {\"int\": 3}, {\"float\": 3.3} or {\"string\": \"Yes\"}";
    return false;
  }
  // Exactly one member is guaranteed by the check above, so the first item exists and is the whole
  // value.
  auto [key, v] = *j.items().begin();
  if (key == "int" && v.is_number_integer()) {
    // Read at 64 bits so the range can be tested before narrowing: 2147483648 is reported here
    // instead of wrapping to a negative int.
    int64_t x = v.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) {
      problem = "int out of 32-bit range";
      return false;
    }
    out.kind = TypedValue::Kind::Int;
    out.i = static_cast<int>(x);
    return true;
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
  problem = "expected {\"int\": integer}, {\"float\": number} or {\"string\": text}";
  return false;
}

namespace {

// Collects errors for one document. It holds the file name by reference, so that string must
// outlive it. The helpers report a failure themselves and leave `out` untouched, so callers may
// ignore the result when they need no value.
struct Checker {
  const std::string& file;
  std::vector<std::string> errors;
  void Err(const std::string& ptr, const std::string& what) { errors.push_back(file + ": " + ptr + ": " + what); }
  bool Str(const Json& o, const char* key, const std::string& ptr, std::string& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) {
      Err(ptr + "/" + key, "expected a non-empty string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // With `positive` set, zero still passes and only negative numbers are refused; axis values
  // switch it off because they may be negative.
  bool Num(const Json& o, const char* key, const std::string& ptr, double& out, bool positive = true) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number() || (positive && it->get<double>() < 0)) {
      Err(ptr + "/" + key, positive ? "expected a number >= 0" : "expected a number");
      return false;
    }
    out = it->get<double>();
    return true;
  }
  // The first key found in this chain decides the kind of expectation, so an object with both
  // "pref" and "log" is checked as a preference and its "log" is not looked at. Only the shape is
  // verified; the strings read into `s` are thrown away.
  void Expect(const Json& e, const std::string& ptr) {
    if (!e.is_object()) {
      Err(ptr, "expected an object");
      return;
    }
    std::string s;
    if (e.contains("pref")) {
      Str(e, "pref", ptr, s);
      TypedValue tv;
      std::string problem;
      // Presence is tested before indexing because operator[] on a const JSON object requires the
      // key to exist.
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
    } else if (e.contains("path")) {
      Str(e, "path", ptr, s);
      Str(e, "component", ptr, s);
      Str(e, "field", ptr, s);
      // Counts the operators present. Both {"gt": 1, "lt": 5} and an object with none fail, so a
      // range has to be written as two expectations.
      int ops = 0;
      for (const char* op : {"eq", "ne", "lt", "gt", "near"}) ops += e.contains(op);
      if (ops != 1) Err(ptr, "a field expectation needs exactly one of eq, ne, lt, gt, near");
      // Arrays pass as well as numbers for these three, while "eq" and "ne" take a JSON value of
      // whatever type.
      for (const char* op : {"lt", "gt", "near"})
        if (e.contains(op) && !e[op].is_number() && !e[op].is_array()) Err(ptr + "/" + op, "expected a number");
      if (e.contains("tol") && !e["tol"].is_number()) Err(ptr + "/tol", "expected a number");
    } else {
      Err(ptr, "unknown expectation (pref, pref_absent, log, log_count, analytics, scene, active, or path+component+field)");
    }
  }
};

}  // namespace

// A file that cannot be read returns here with the loader's error, and `out` is not touched.
bool ScenarioFile::Read(const std::string& file, ScenarioFile& out, std::string& error) {
  Json doc;
  if (!SceneLoader::ReadJsonFile(file, doc, error)) return false;
  return Parse(doc, file, out, error);
}

bool ScenarioFile::Parse(const Json& doc, const std::string& file, ScenarioFile& out, std::string& error) {
  Checker c{file, {}};
  // Resets everything first, so a reused object keeps no steps or preferences from an earlier
  // parse.
  out = ScenarioFile{};
  out.file = file;
  // Returns at once, as the key lookups below make sense only on an object.
  if (!doc.is_object()) {
    error = file + ": /: a scenario is a JSON object";
    return false;
  }
  // Catches misspelt keys, which would otherwise be ignored silently. "comment" is accepted and
  // its content is not used.
  for (auto& [key, v] : doc.items()) {
    if (key != "seed" && key != "prefs" && key != "scene" && key != "steps" && key != "comment")
      c.Err("/" + key, "unknown key (seed, prefs, scene, steps)");
  }
  if (doc.contains("seed")) {
    // Parsed non-negative whole numbers are stored as unsigned, so 7 passes while -1 and 7.0 are
    // refused.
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
  if (doc.contains("scene")) {
    if (!doc["scene"].is_string()) c.Err("/scene", "expected a scene name");
    else out.scene = doc["scene"].get<std::string>();
  }
  // "steps" is the one required key; an empty array satisfies it.
  if (!doc.contains("steps") || !doc["steps"].is_array()) {
    c.Err("/steps", "expected an array of steps");
  } else {
    const Json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
      std::string ptr = "/steps/" + std::to_string(i);
      const Json& s = steps[i];
      ScenarioStep st;
      // The whole step is kept along with the extracted fields, so parts that are only checked
      // here, such as a call's component and method, stay available from the body.
      st.body = s;
      st.pointer = ptr;
      if (!s.is_object() || s.empty()) {
        c.Err(ptr, "a step is an object such as {\"wait\": 1}");
        continue;
      }
      static const char* ops[] = {"wait", "wait_frames", "wait_real", "press", "hold", "down", "up", "axis",
                                  "aim", "click", "call", "set_pref", "load_scene", "expect"};
      // Order in the list decides, not order in the file: a step holding both "press" and "wait"
      // becomes a wait. Companion keys such as "for" and "value" are not operations and never
      // select one.
      for (const char* op : ops) {
        if (s.contains(op)) {
          st.op = op;
          break;
        }
      }
      if (st.op.empty()) {
        c.Err(ptr, "unknown step: " + s.begin().key());
        continue;
      }
      if (st.op == "wait" || st.op == "wait_real") {
        c.Num(s, st.op.c_str(), ptr, st.seconds);
      } else if (st.op == "wait_frames") {
        if (!s["wait_frames"].is_number_integer() || s["wait_frames"].get<int64_t>() < 0) c.Err(ptr + "/wait_frames", "expected a whole number >= 0");
        else st.frames = s["wait_frames"].get<int>();
      } else if (st.op == "press" || st.op == "down" || st.op == "up" || st.op == "aim" || st.op == "click" ||
                 st.op == "load_scene") {
        c.Str(s, st.op.c_str(), ptr, st.name);
      } else if (st.op == "hold") {
        c.Str(s, "hold", ptr, st.name);
        // For a third step {"hold": "Fire"} the missing duration is reported at /steps/2/for,
        // since pointers count from zero.
        c.Num(s, "for", ptr, st.seconds);
      } else if (st.op == "axis") {
        c.Str(s, "axis", ptr, st.name);
        double v = 0;
        if (c.Num(s, "value", ptr, v, false)) st.value = static_cast<float>(v);
      } else if (st.op == "call") {
        std::string tmp;
        c.Str(s, "call", ptr, st.name);
        c.Str(s, "component", ptr, tmp);
        c.Str(s, "method", ptr, tmp);
      } else if (st.op == "set_pref") {
        c.Str(s, "set_pref", ptr, st.name);
        std::string problem;
        // `problem` stays empty when "value" is absent, which selects the general message;
        // otherwise the reader's own reason is shown.
        if (!s.contains("value") || !ReadTypedValue(s["value"], st.typed, problem))
          c.Err(ptr + "/value", problem.empty() ? "expected a typed value" : problem);
      } else if (st.op == "expect") {
        c.Expect(s["expect"], ptr + "/expect");
      }
      // A step with bad fields is still added, because the recorded error already makes the whole
      // parse fail.
      out.steps.push_back(std::move(st));
    }
  }
  // Joins the messages with newlines, in the order they were found, with none before the first.
  if (!c.errors.empty()) {
    error.clear();
    for (auto& e : c.errors) error += (error.empty() ? "" : "\n") + e;
    return false;
  }
  return true;
}

}  // namespace sniper
