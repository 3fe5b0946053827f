/*
 * Plays a parsed scenario against the engine and writes what happens as JSON lines. The
 * constructor subscribes to the log, the preference store, analytics and scene loads, so their
 * events are printed while Run drives the engine. Run seeds preferences, loads the scene and hands
 * the steps in order to Step, which passes expectations on to Expect and Result. The listeners and
 * Expect share the recorded texts: listeners append, and Expect searches them and then empties the
 * short-term lists. A step that cannot be carried out ends the run, while an expectation that does
 * not hold is counted and the run goes on.
 */
#include "platform/backend/headless/ScenarioRunner.h"

#include <climits>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sniper {

// The listeners capture this, so the runner must stay at one address while it is subscribed. They
// are live before Run is called, which is why the seeded preferences and the first scene load show
// up in the output too.
ScenarioRunner::ScenarioRunner(Engine& engine, ScenarioHooks hooks, std::ostream& out)
    : engine_(engine), hooks_(std::move(hooks)), out_(out) {
  logSink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    // Each text is kept twice: logSinceExpect_ is emptied after an expectation and serves "log",
    // while allLog_ keeps growing and serves "log_count".
    logSinceExpect_.push_back(text);
    allLog_.push_back(text);
    Emit({{"event", "log"}, {"level", LogLevelName(level)}, {"text", text}});
  });
  prefListener_ = PlayerPrefs::Store().AddWriteListener([this](const PrefWrite& w) {
    Json line = {{"event", "pref"}, {"kind", PrefWriteKindName(w.kind)}};
    // A write that carries no key is printed without a "key" member rather than with an empty one.
    if (!w.key.empty()) line["key"] = w.key;
    if (w.kind == PrefWriteKind::Int) line["value"] = w.intValue;
    if (w.kind == PrefWriteKind::Float) line["value"] = w.floatValue;
    if (w.kind == PrefWriteKind::String) line["value"] = w.stringValue;
    if (w.kind == PrefWriteKind::Flush) line["ok"] = w.flushOk;
    Emit(line);
  });
  analyticsListener_ = Analytics::AddListener([this](const AnalyticsEvent& e) {
    analyticsSinceExpect_.push_back(e.name);
    Json line = {{"event", "analytics"}, {"name", e.name}};
    if (!e.parameters.empty()) line["parameters"] = e.parameters;
    Emit(line);
  });
  sceneListener_ = engine_.scenes().AddLoadedListener([this](const SceneInfo& s) {
    Emit({{"event", "scene"}, {"name", s.name}, {"buildIndex", s.buildIndex}});
  });
}

// Undoes the four subscriptions by the ids the constructor stored; a callback left behind would
// run on a destroyed runner.
ScenarioRunner::~ScenarioRunner() {
  Log::RemoveSink(logSink_);
  PlayerPrefs::Store().RemoveWriteListener(prefListener_);
  Analytics::RemoveListener(analyticsListener_);
  engine_.scenes().RemoveLoadedListener(sceneListener_);
}

// Stamps the line with the frame number and the scaled time rounded to four decimals, so 1/60 s
// prints as 0.0167. Members of line are copied in last and would replace "frame" or "t" if they
// used those names. nlohmann::json keeps object keys sorted, so the output is alphabetical
// whatever the order of insertion.
void ScenarioRunner::Emit(Json line) {
  Json ordered = {{"frame", engine_.time().frameCount},
                  {"t", std::round(engine_.time().scaledTime * 10000.0) / 10000.0}};
  for (auto& [k, v] : line.items()) ordered[k] = v;
  out_ << ordered.dump() << '\n';
}

// A name without a slash is first tried as a component type. If it is one, the answer is its first
// active and enabled instance or null, and object names are not tried. Writing "/Name" skips the
// type lookup and so reaches a root object that shares its name with a component type.
GameObject* ScenarioRunner::FindPath(const std::string& path) {
  if (path.find('/') == std::string::npos) {
    const TypeInfo* info = TypeRegistry::Find(path);
    if (info && info->isComponent) {
      for (GameObject* go : Engine::Get().objects()) {
        if (!go->activeInHierarchy() || go->isPendingDestroy()) continue;
        if (Behaviour* b = go->GetComponent(path); b && b->isActiveAndEnabled()) return go;
      }
      return nullptr;
    }
  }
  std::string p = path;
  if (!p.empty() && p[0] == '/') p.erase(0, 1);
  // Splits off the root name: "/A/B/C" gives root "A" and rest "B/C", while "A" has no slash, so
  // substr takes it whole and rest stays empty.
  size_t slash = p.find('/');
  std::string root = p.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
  for (GameObject* r : Engine::Get().roots()) {
    if (r->isPendingDestroy() || r->name() != root) continue;
    // Several roots may share a name, so when the rest of the path is not found under one, the
    // search goes on to the next.
    Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
    if (t) return t->gameObject();
  }
  return nullptr;
}

void ScenarioRunner::Result(const ScenarioStep& step, bool ok, const std::string& what, const Json& seen) {
  (ok ? passed_ : failed_)++;
  Json line = {{"event", "expect"}, {"step", step.pointer}, {"ok", ok}, {"what", what}};
  // A null value is still printed, as "seen": null, which is what an absent preference gives. A
  // discarded Json is the one way to leave the member out.
  if (!seen.is_discarded()) line["seen"] = seen;
  Emit(line);
}

namespace {

// Compares numbers with an absolute tolerance, bounds included, and walks arrays element by
// element, nested ones too. Arrays of different length and pairs that are not both numbers or both
// arrays count as not near.
bool NumbersNear(const Json& a, const Json& b, double tol) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tol;
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!NumbersNear(a[i], b[i], tol)) return false;
    return true;
  }
  return false;
}

bool Equal(const Json& seen, const Json& want) {
  // The tolerance absorbs float storage: 0.1f read back as a double is about 0.1000000015, which
  // an exact comparison with 0.1 would reject.
  if (seen.is_number() && want.is_number()) return NumbersNear(seen, want, 1e-5);
  // An array holding strings or objects can never pass NumbersNear, so [1, "a"] gets its second
  // chance through exact equality.
  if (seen.is_array() && want.is_array()) return NumbersNear(seen, want, 1e-5) || seen == want;
  return seen == want;
}

// The stored type of a key, found through defaults (the store returns the
// default for a key of another type).
Json StoredTyped(const std::string& key) {
  PreferenceStore& s = PlayerPrefs::Store();
  if (!s.HasKey(key)) return nullptr;
  // Asks twice with different defaults. A stored int 5 answers 5 both times, while a key of
  // another type answers 0 and then 1, so the mismatch rules int out. The float test works the
  // same way, and what is left is taken as a string.
  if (s.GetInt(key, 0) == s.GetInt(key, 1)) return {{"int", s.GetInt(key, 0)}};
  if (s.GetFloat(key, 0.0f) == s.GetFloat(key, 1.0f)) return {{"float", s.GetFloat(key, 0.0f)}};
  return {{"string", s.GetString(key, "")}};
}

}  // namespace

void ScenarioRunner::Expect(const ScenarioStep& step) {
  // The body is const, so operator[] cannot add a key that is not there; each key read this way,
  // here and below, has to be present already.
  const Json& e = step.body["expect"];
  if (e.contains("pref")) {
    std::string key = e["pref"].get<std::string>();
    TypedValue want;
    std::string problem;
    ReadTypedValue(e["eq"], want, problem);
    Json seen = StoredTyped(key);
    Json w = want.ToJson();
    // Both sides are one-member objects such as {"int": 3}, so comparing the keys compares the
    // types. A stored int 3 therefore does not satisfy a wanted float 3, although Equal alone
    // would accept it.
    bool ok = !seen.is_null() && seen.begin().key() == w.begin().key() && Equal(seen.begin().value(), w.begin().value());
    Result(step, ok, "pref " + key + " == " + w.dump(), seen);
  } else if (e.contains("pref_absent")) {
    std::string key = e["pref_absent"].get<std::string>();
    Json seen = StoredTyped(key);
    Result(step, seen.is_null(), "pref " + key + " absent", seen);
  } else if (e.contains("log")) {
    std::string text = e["log"].get<std::string>();
    // The whole text has to match, not a part of it. On failure the output shows how many lines
    // were searched, not their contents.
    bool ok = std::find(logSinceExpect_.begin(), logSinceExpect_.end(), text) != logSinceExpect_.end();
    Result(step, ok, "log \"" + text + "\"", Json(static_cast<int>(logSinceExpect_.size())));
  } else if (e.contains("log_count")) {
    std::string text = e["log_count"].get<std::string>();
    // Counts over everything logged since the runner was built, so earlier expectations do not
    // lower the number.
    int n = static_cast<int>(std::count(allLog_.begin(), allLog_.end(), text));
    Result(step, n == e["eq"].get<int>(), "log count \"" + text + "\" == " + e["eq"].dump(), Json(n));
  } else if (e.contains("analytics")) {
    std::string name = e["analytics"].get<std::string>();
    bool ok = std::find(analyticsSinceExpect_.begin(), analyticsSinceExpect_.end(), name) != analyticsSinceExpect_.end();
    Result(step, ok, "analytics " + name, Json(analyticsSinceExpect_));
  } else if (e.contains("scene")) {
    std::string name = e["scene"].get<std::string>();
    std::string active = engine_.scenes().GetActiveScene().name;
    Result(step, active == name, "scene " + name, Json(active));
  } else if (e.contains("active")) {
    std::string path = e["active"].get<std::string>();
    GameObject* go = FindPath(path);
    bool want = e["eq"].get<bool>();
    if (!go) {
      // An object that cannot be found counts as not active: it satisfies "eq": false and fails
      // "eq": true.
      Result(step, !want, "active " + path + " == " + (want ? "true" : "false"), Json("missing"));
    } else {
      // With "self" the object's own flag is tested, so an active child under an inactive parent
      // gives true; without it the same child gives false.
      bool seen = e.value("self", false) ? go->activeSelf() : go->activeInHierarchy();
      Result(step, seen == want, "active " + path + " == " + (want ? "true" : "false"), Json(seen));
    }
  } else {
    std::string path = e["path"].get<std::string>();
    std::string comp = e["component"].get<std::string>();
    std::string field = e["field"].get<std::string>();
    std::string what = path + " " + comp + "." + field;
    GameObject* go = FindPath(path);
    Behaviour* b = go ? go->GetComponent(comp) : nullptr;
    Json seen;
    if (!go) {
      Result(step, false, what, Json("no object " + path));
    } else if (!b) {
      Result(step, false, what, Json("no component " + comp));
    } else if (!ReadField(b, field, seen)) {
      Result(step, false, what, Json("no field " + field));
    } else {
      bool ok = false;
      std::string op;
      // The first operator found in this order decides and others in the same expectation are
      // ignored. "near" is the fallback, with a tolerance of 0.01 unless "tol" is given.
      if (e.contains("eq")) {
        op = "eq";
        ok = Equal(seen, e["eq"]);
      } else if (e.contains("ne")) {
        op = "ne";
        ok = !Equal(seen, e["ne"]);
      } else if (e.contains("lt")) {
        op = "lt";
        // A field that is not a number fails the comparison here instead of making get<double>()
        // throw.
        ok = seen.is_number() && seen.get<double>() < e["lt"].get<double>();
      } else if (e.contains("gt")) {
        op = "gt";
        ok = seen.is_number() && seen.get<double>() > e["gt"].get<double>();
      } else {
        op = "near";
        ok = NumbersNear(seen, e["near"], e.value("tol", 0.01));
      }
      // op doubles as the key of the wanted value, so each branch must set it to the exact JSON
      // name.
      Result(step, ok, what + " " + op + " " + e[op].dump(), seen);
    }
  }
  // Emptied after an expectation of any kind. If A and B are both logged before two "log"
  // expectations in a row, the first finds A but the second no longer finds B.
  logSinceExpect_.clear();
  analyticsSinceExpect_.clear();
}

// Returns false when a step cannot be carried out, with the reason logged by most branches. A
// failed expectation still returns true, because Result has already counted it.
bool ScenarioRunner::Step(const ScenarioStep& s) {
  const Json& b = s.body;
  if (s.op == "wait") {
    engine_.RunFor(s.seconds, frameStep);
  } else if (s.op == "wait_frames") {
    engine_.RunFrames(s.frames, frameStep);
  } else if (s.op == "wait_real") {
    // The small margin keeps rounding in the summed frame times from costing one more frame when
    // the clock lands just short of the end.
    double end = engine_.time().realTime + s.seconds - 1e-9;
    while (engine_.time().realTime < end) engine_.Frame(frameStep);
  } else if (s.op == "press" || s.op == "down" || s.op == "up" || s.op == "hold") {
    // An empty std::function throws when called, so a hook that was not supplied is reported as a
    // failed step instead.
    if (!hooks_.button) {
      Log::Error("scenario: no input package to press '" + s.name + "'");
      return false;
    }
    if (s.op == "press") {
      // The button is down for exactly one frame. Its release is set after that frame, so it takes
      // a later step that runs frames for the game to see it.
      hooks_.button(s.name, true);
      engine_.Frame(frameStep);
      hooks_.button(s.name, false);
    } else if (s.op == "down") {
      hooks_.button(s.name, true);
    } else if (s.op == "up") {
      hooks_.button(s.name, false);
    } else {
      hooks_.button(s.name, true);
      engine_.RunFor(s.seconds, frameStep);
      hooks_.button(s.name, false);
    }
  } else if (s.op == "axis") {
    if (!hooks_.axis) {
      Log::Error("scenario: no input package for axis '" + s.name + "'");
      return false;
    }
    hooks_.axis(s.name, s.value);
  } else if (s.op == "aim") {
    GameObject* go = FindPath(s.name);
    if (!go) {
      Log::Error("scenario: no object '" + s.name + "' to aim at");
      return false;
    }
    if (!hooks_.aim || !hooks_.aim(go->transform()->position())) {
      Log::Error("scenario: nothing to aim with");
      return false;
    }
  } else if (s.op == "click") {
    GameObject* go = FindPath(s.name);
    if (!go) {
      Log::Error("scenario: no object '" + s.name + "' to click");
      return false;
    }
    // A click that nothing handles, or that has no hook, does not fail the step; it shows as
    // "handled": false in the output.
    bool got = hooks_.click && hooks_.click(go);
    Emit({{"event", "click"}, {"path", s.name}, {"handled", got}});
  } else if (s.op == "call") {
    GameObject* go = FindPath(s.name);
    std::string comp = b["component"].get<std::string>();
    std::string method = b["method"].get<std::string>();
    Behaviour* c = go ? go->GetComponent(comp) : nullptr;
    const Json* arg = b.contains("arg") ? &b["arg"] : nullptr;
    if (!c || !CallMethod(c, method, arg)) {
      Log::Error("scenario: cannot call " + s.name + " " + comp + "." + method);
      return false;
    }
  } else if (s.op == "set_pref") {
    switch (s.typed.kind) {
      case TypedValue::Kind::Int: PlayerPrefs::SetInt(s.name, s.typed.i); break;
      case TypedValue::Kind::Float: PlayerPrefs::SetFloat(s.name, s.typed.f); break;
      case TypedValue::Kind::String: PlayerPrefs::SetString(s.name, s.typed.s); break;
    }
  } else if (s.op == "load_scene") {
    if (!engine_.scenes().LoadScene(s.name)) return false;
    engine_.Frame(frameStep);
  } else if (s.op == "expect") {
    Expect(s);
  }
  return true;
}

int ScenarioRunner::Run(const ScenarioFile& scenario) {
  // Preferences go in before the scene loads, so components that read them while starting up find
  // the seeded values.
  for (auto& [key, v] : scenario.prefs) {
    switch (v.kind) {
      case TypedValue::Kind::Int: PlayerPrefs::SetInt(key, v.i); break;
      case TypedValue::Kind::Float: PlayerPrefs::SetFloat(key, v.f); break;
      case TypedValue::Kind::String: PlayerPrefs::SetString(key, v.s); break;
    }
  }
  if (!scenario.scene.empty()) {
    std::string error;
    if (!engine_.scenes().LoadSceneNow(scenario.scene, &error)) {
      Emit({{"event", "error"}, {"text", "scene " + scenario.scene + " did not load"}});
      ++failed_;
    }
  }
  // The counters are not reset here, so a failed load, or a failure from an earlier Run on the
  // same runner, keeps the steps from running.
  if (failed_ == 0) {
    for (const ScenarioStep& s : scenario.steps) {
      if (!Step(s)) {
        // Later steps build on the state this one should have produced, so the run stops here; the
        // "done" line is still printed.
        ++failed_;
        Emit({{"event", "error"}, {"step", s.pointer}, {"text", "step failed: " + s.body.dump()}});
        break;
      }
    }
  }
  Emit({{"event", "done"}, {"passed", passed_}, {"failed", failed_}});
  return failed_ == 0 ? 0 : 1;
}

}  // namespace sniper
