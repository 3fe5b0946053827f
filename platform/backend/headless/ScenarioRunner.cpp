/*
 * Carries out a parsed scenario against the engine and reports what happens as one JSON object a
 * line. Run prepares preferences, screen, clock and scene, then passes the steps in order to Step,
 * which advances frames through RunFrame and sends input, calls and writes to the game. Listeners
 * set up in the constructor print events and keep the log and analytics lists that expectations
 * are checked against. A failed expectation is counted and the run goes on, while a step that
 * cannot be carried out ends it. The code reads step bodies without testing them and relies on the
 * checks in ScenarioFile::Parse.
 */
#include "platform/backend/headless/ScenarioRunner.h"

#include <climits>
#include <cmath>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/backend/headless/ReplayRecorder.h"
#include "platform/input/InputCodes.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Analytics.h"
#include "platform/services/ManualWallClock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sniper {

// The four listeners capture this, so the runner has to stay at one address while they are
// registered, and the destructor has to remove each of them.
ScenarioRunner::ScenarioRunner(Engine& engine, ScenarioHooks hooks, std::ostream& out)
    : engine_(engine), hooks_(std::move(hooks)), out_(out) {
  logSink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    // Text is kept in two lists: one emptied at each expectation, for "log", and one for the
    // runner's whole life, for "log_count". Both take lines of any level; the level matters just
    // for printing.
    logSinceExpect_.push_back(text);
    allLog_.push_back(text);
    if (printedLogLevel && level >= *printedLogLevel)
      Emit({{"event", "log"}, {"level", LogLevelName(level)}, {"text", text}});
  });
  prefListener_ = PlayerPrefs::Store().AddWriteListener([this](const PrefWrite& w) {
    Json line = {{"event", "pref"}, {"kind", PrefWriteKindName(w.kind)}};
    // Members are added when they mean something for the kind of write, so a reader of the output
    // should test for "key" and "value" before using them.
    if (!w.key.empty()) line["key"] = w.key;
    if (w.kind == PrefWriteKind::Int) line["value"] = w.intValue;
    if (w.kind == PrefWriteKind::Float) line["value"] = w.floatValue;
    if (w.kind == PrefWriteKind::String) line["value"] = w.stringValue;
    if (w.kind == PrefWriteKind::Flush) line["ok"] = w.flushOk;
    Emit(line);
  });
  analyticsListener_ = Analytics::AddListener([this](const AnalyticsEvent& e) {
    // The same pair of lists as for the log: one since the last expectation, one for the whole
    // run.
    analyticsSinceExpect_.push_back(e.name);
    allAnalytics_.push_back(e.name);
    Json line = {{"event", "analytics"}, {"name", e.name}};
    if (!e.parameters.empty()) line["parameters"] = e.parameters;
    Emit(line);
  });
  sceneListener_ = engine_.scenes().AddLoadedListener([this](const SceneInfo& s) {
    Emit({{"event", "scene"}, {"name", s.name}, {"buildIndex", s.buildIndex}});
  });
}

ScenarioRunner::~ScenarioRunner() {
  // The clock is installed globally but owned by this object, so it is taken out before the member
  // is destroyed. Without a started run there is none to take out.
  if (wallClock_) WallClock::Install(nullptr);
  Log::RemoveSink(logSink_);
  PlayerPrefs::Store().RemoveWriteListener(prefListener_);
  Analytics::RemoveListener(analyticsListener_);
  engine_.scenes().RemoveLoadedListener(sceneListener_);
}

void ScenarioRunner::Emit(Json line) {
  // Time is rounded to four decimals to keep float noise out of the output: 1.23456 becomes
  // 12345.6, then 12346, then 1.2346.
  Json ordered = {{"frame", engine_.time().frameCount},
                  {"t", std::round(engine_.time().scaledTime * 10000.0) / 10000.0}};
  // Copied over the stamp, so an event with a member of its own named "frame" or "t" would replace
  // it.
  for (auto& [k, v] : line.items()) ordered[k] = v;
  out_ << DataFile::Dump(ordered) << '\n';
}

GameObject* ScenarioRunner::FindPath(const std::string& path) {
  // A name without a slash is first tried as a component class, and the first active object with
  // an enabled component of that class is taken. A leading slash, as in "/Player", skips this and
  // looks for a root object of that name.
  if (path.find('/') == std::string::npos) {
    const TypeInfo* info = TypeRegistry::Find(path);
    if (info && info->isComponent) {
      for (GameObject* go : Engine::Get().objects()) {
        if (!go->activeInHierarchy() || go->isPendingDestroy()) continue;
        if (Behaviour* b = go->GetComponent(path); b && b->isActiveAndEnabled()) return go;
      }
      // Once the name is known to be a component class there is no fallback to an object of the
      // same name.
      return nullptr;
    }
  }
  std::string p = path;
  if (!p.empty() && p[0] == '/') p.erase(0, 1);
  // "Canvas/Panel/Button" splits into the root "Canvas" and the rest "Panel/Button"; "Player" is
  // all root and leaves the rest empty.
  size_t slash = p.find('/');
  std::string root = p.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
  for (GameObject* r : Engine::Get().roots()) {
    // Inactive roots are accepted here, unlike in the search by class, so that an "active"
    // expectation can find an object that is switched off.
    if (r->isPendingDestroy() || r->name() != root) continue;
    Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
    // If the rest of the path is not under this root the loop goes on, because several roots may
    // share a name.
    if (t) return t->gameObject();
  }
  return nullptr;
}

void ScenarioRunner::Result(const ScenarioStep& step, bool ok, const std::string& what, const Json& seen) {
  (ok ? passed_ : failed_)++;
  Json line = {{"event", "expect"}, {"step", step.pointer}, {"ok", ok}, {"what", what}};
  // A discarded JSON value marks that there is nothing to show, which keeps it apart from null, a
  // value that may really have been seen.
  if (!seen.is_discarded()) line["seen"] = seen;
  Emit(line);
}

namespace {

// The tolerance applies to each number separately, not to a distance: with 0.01, [1, 2] against
// [1.005, 2.02] fails on the second pair. Arrays of different lengths, or a number against an
// array, are not near.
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
  // The small tolerance absorbs float storage: 3.3 held as a float reads back about 0.00000005
  // lower and still equals the 3.3 in the file.
  if (seen.is_number() && want.is_number()) return NumbersNear(seen, want, 1e-5);
  // Arrays of anything other than numbers are never near each other, so they fall through to exact
  // comparison.
  if (seen.is_array() && want.is_array()) return NumbersNear(seen, want, 1e-5) || seen == want;
  return seen == want;
}

// The stored type of a key, found through defaults (the store returns the
// default for a key of another type).
Json StoredTyped(const std::string& key) {
  PreferenceStore& s = PlayerPrefs::Store();
  if (!s.HasKey(key)) return nullptr;
  // Asks twice with different defaults: a stored int 5 gives 5 both times, while a key of another
  // type gives 0 and then 1. Comparing with a single default could not tell a stored 0 from a
  // mismatch.
  if (s.GetInt(key, 0) == s.GetInt(key, 1)) return {{"int", s.GetInt(key, 0)}};
  if (s.GetFloat(key, 0.0f) == s.GetFloat(key, 1.0f)) return {{"float", s.GetFloat(key, 0.0f)}};
  // A key that exists and is neither int nor float must be a string, the one kind left.
  return {{"string", s.GetString(key, "")}};
}

// The comparison an expectation asks for, applied to what was seen; `op`
// names it for the report.
bool Compare(const Json& e, const Json& seen, std::string& op) {
  // The operators are tried in a fixed order, which is harmless because the file check lets no
  // more than one through.
  if (e.contains("eq")) {
    op = "eq";
    return Equal(seen, e["eq"]);
  }
  if (e.contains("ne")) {
    op = "ne";
    return !Equal(seen, e["ne"]);
  }
  if (e.contains("lt")) {
    op = "lt";
    // A seen value that is not a number makes the comparison false, where reading it as a double
    // would throw.
    return seen.is_number() && seen.get<double>() < e["lt"].get<double>();
  }
  if (e.contains("gt")) {
    op = "gt";
    return seen.is_number() && seen.get<double>() > e["gt"].get<double>();
  }
  // Reached when none of the others is present. Callers have made sure that an operator exists, so
  // "near" is there to be read.
  op = "near";
  return NumbersNear(seen, e["near"], e.value("tol", 0.01));
}

Quat RotationOf(const Json& j) {
  // The file gives x, y, z, w while the constructor takes w first. Normalizing makes up for
  // numbers rounded when they were written down.
  if (j.size() == 4) return glm::normalize(Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
  return Quaternion::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

Json Vec3Json(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

// Looks at the state without printing, counting or clearing anything, so WaitUntil can call it
// after each frame. What it cannot find becomes a failed verdict and not an error, which lets a
// wait look for an object that does not exist yet.
ScenarioRunner::Verdict ScenarioRunner::Evaluate(const Json& e) {
  if (e.contains("pref")) {
    std::string key = e["pref"].get<std::string>();
    TypedValue want;
    std::string problem;
    // The result is not tested because the same value was parsed when the file was checked.
    ReadTypedValue(e["eq"], want, problem);
    Json seen = StoredTyped(key);
    Json w = want.ToJson();
    // The stored type has to match as well as the value, so an int 3 does not satisfy {"float":
    // 3}. The null test comes first because a missing key has no member to look at.
    bool ok = !seen.is_null() && seen.begin().key() == w.begin().key() && Equal(seen.begin().value(), w.begin().value());
    return {ok, "pref " + key + " == " + DataFile::Dump(w), seen};
  }
  if (e.contains("pref_absent")) {
    std::string key = e["pref_absent"].get<std::string>();
    Json seen = StoredTyped(key);
    return {seen.is_null(), "pref " + key + " absent", seen};
  }
  if (e.contains("log")) {
    std::string text = e["log"].get<std::string>();
    // The whole text has to match, not a part of it. The value reported as seen is the number of
    // lines searched.
    bool ok = std::find(logSinceExpect_.begin(), logSinceExpect_.end(), text) != logSinceExpect_.end();
    return {ok, "log \"" + text + "\"", Json(static_cast<int>(logSinceExpect_.size()))};
  }
  if (e.contains("log_count")) {
    std::string text = e["log_count"].get<std::string>();
    // Counts over the whole run, so earlier expectations do not reset it.
    int n = static_cast<int>(std::count(allLog_.begin(), allLog_.end(), text));
    return {n == e["eq"].get<int>(), "log count \"" + text + "\" == " + DataFile::Dump(e["eq"]), Json(n)};
  }
  if (e.contains("analytics")) {
    std::string name = e["analytics"].get<std::string>();
    bool ok = std::find(analyticsSinceExpect_.begin(), analyticsSinceExpect_.end(), name) != analyticsSinceExpect_.end();
    return {ok, "analytics " + name, Json(analyticsSinceExpect_)};
  }
  if (e.contains("scene")) {
    std::string name = e["scene"].get<std::string>();
    std::string active = engine_.scenes().GetActiveScene().name;
    return {active == name, "scene " + name, Json(active)};
  }
  if (e.contains("active")) {
    std::string path = e["active"].get<std::string>();
    GameObject* go = FindPath(path);
    bool want = e["eq"].get<bool>();
    std::string what = "active " + path + " == " + (want ? "true" : "false");
    // A missing object counts as not active: it satisfies "eq": false and fails "eq": true.
    if (!go) return {!want, what, Json("missing")};
    // With "self" the object's own switch is tested; otherwise an inactive parent makes it
    // inactive too.
    bool seen = e.value("self", false) ? go->activeSelf() : go->activeInHierarchy();
    return {seen == want, what, Json(seen)};
  }
  // In the order the file's checker takes them, which chose the kind.
  if (e.contains("static")) {
    const TypeInfo* info = TypeRegistry::Find(e["static"].get<std::string>());
    const FieldInfo* f = info->FindStaticField(e["field"].get<std::string>());  // both checked with the file
    // A static field belongs to no object, hence the null. The value is turned into JSON so that
    // one comparison works for fields of different types.
    Json seen = f->type->write(f->access(nullptr));
    std::string op;
    bool ok = Compare(e, seen, op);
    return {ok, info->name + "." + f->name + " " + op + " " + DataFile::Dump(e[op]), seen};
  }
  if (e.contains("time_scale")) {
    double want = e["time_scale"].get<double>();
    double seen = engine_.time().timeScale;
    return {std::fabs(seen - want) <= e.value("tol", 1e-5), "time scale == " + DataFile::Dump(e["time_scale"]), Json(seen)};
  }
  if (e.contains("transform")) {
    std::string path = e["transform"].get<std::string>();
    GameObject* go = FindPath(path);
    std::string what = "transform " + path;
    if (!go) return {false, what, Json("no object " + path)};
    Transform* t = go->transform();
    bool ok = true;
    Json seen = Json::object();
    if (e.contains("position")) {
      const Json& p = e["position"];
      Vec3 want(p["near"][0].get<float>(), p["near"][1].get<float>(), p["near"][2].get<float>());
      // This is a straight-line distance, so an error of 0.008 on each axis adds up to about
      // 0.0139 and fails the default of 0.01, although each axis alone would be within it.
      float d = glm::length(t->position() - want);
      ok &= d <= p.value("tol", 0.01);
      seen["position"] = Vec3Json(t->position());
      what += " position near " + DataFile::Dump(p["near"]);
    }
    if (e.contains("rotation")) {
      const Json& r = e["rotation"];
      // Compared as the angle between the two rotations, because different Euler angles can
      // describe the same one. The Euler angles below are there for the report.
      float deg = Quaternion::Angle(t->rotation(), RotationOf(r["near"]));
      ok &= deg <= r.value("tol", 0.5);
      seen["rotation"] = Vec3Json(t->eulerAngles());
      seen["degrees_off"] = deg;
      what += " rotation near " + DataFile::Dump(r["near"]);
    }
    return {ok, what, seen};
  }
  if (e.contains("analytics_count")) {
    std::string name = e["analytics_count"].get<std::string>();
    int n = static_cast<int>(std::count(allAnalytics_.begin(), allAnalytics_.end(), name));
    return {n == e["eq"].get<int>(), "analytics count " + name + " == " + DataFile::Dump(e["eq"]), Json(n)};
  }
  std::string path = e["path"].get<std::string>();
  std::string comp = e["component"].get<std::string>();
  std::string field = e["field"].get<std::string>();
  std::string what = path + " " + comp + "." + field;
  GameObject* go = FindPath(path);
  Behaviour* b = go ? go->GetComponent(comp) : nullptr;
  Json seen;
  // The three tests go from object to component to field, so the report names the first thing
  // missing.
  if (!go) return {false, what, Json("no object " + path)};
  if (!b) return {false, what, Json("no component " + comp)};
  if (!ReadField(b, field, seen)) return {false, what, Json("no field " + field)};
  std::string op;
  bool ok = Compare(e, seen, op);
  return {ok, what + " " + op + " " + DataFile::Dump(e[op]), seen};
}

void ScenarioRunner::Expect(const ScenarioStep& step) {
  Verdict v = Evaluate(step.body["expect"]);
  Result(step, v.ok, v.what, v.seen);
  // Cleared after an expectation of whatever kind, so the next "log" or "analytics" sees just what
  // came after this one. Two such checks on the same moment therefore do not both see it.
  logSinceExpect_.clear();
  analyticsSinceExpect_.clear();
}

void ScenarioRunner::WaitUntil(const ScenarioStep& step) {
  const Json& e = step.body["wait_until"];
  const bool real = step.body.value("real", false);
  const TimeState& t = engine_.time();
  // The small allowance keeps rounding from costing an extra frame: many steps of 1/60 may add up
  // to a hair less than the whole second they stand for.
  const double realEnd = t.realTime + step.seconds - 1e-9;
  const double scaledEnd = t.scaledTime + step.seconds - 1e-9;
  // Evaluated before a frame is run, so a condition that already holds takes no time.
  Verdict v = Evaluate(e);
  // Scaled time stands still at time scale 0: real time ends the wait then.
  while (!v.ok && !Halted() && !(real ? t.realTime >= realEnd
                         : t.scaledTime >= scaledEnd || (t.timeScale <= 0.0f && t.realTime >= realEnd))) {
    RunFrame();
    v = Evaluate(e);
  }
  // Added on failure alone, so the report shows the limit that ran out. A stop or quit that ends
  // the wait early gets the same words.
  if (!v.ok) v.what += " within " + DataFile::Dump(Json(step.seconds)) + (real ? " real" : "") + " s";
  Result(step, v.ok, v.what, v.seen);
  // Cleared at the end and not at each try, so a log line from an early frame of the wait still
  // counts in a later one.
  logSinceExpect_.clear();
  analyticsSinceExpect_.clear();
}

bool ScenarioRunner::SetField(const ScenarioStep& s) {
  const Json& b = s.body;
  const TypeInfo* info = nullptr;
  const FieldInfo* f = nullptr;
  void* self = nullptr;
  Behaviour* written = nullptr;
  std::string what;
  if (!b.contains("component")) {  // a static field; class and field were checked with the file
    info = TypeRegistry::Find(b["set"].get<std::string>());
    f = info->FindStaticField(b["field"].get<std::string>());
    what = info->name + "." + f->name;
  } else {
    std::string path = b["set"].get<std::string>();
    GameObject* go = FindPath(path);
    Behaviour* c = go ? go->GetComponent(b["component"].get<std::string>()) : nullptr;
    what = path + " " + b["component"].get<std::string>() + "." + b["field"].get<std::string>();
    // Objects come and go during a run, so unlike the static case this has to be tested here.
    if (!c) return Fail("cannot set " + what + ": no " + (go ? "such component" : "such object"));
    info = c->typeInfo();
    f = info->FindField(b["field"].get<std::string>());
    // Some types supply a function that turns the component pointer into the address their fields
    // are reached from; for the others the component itself is that address.
    self = info->self ? info->self(c) : c;
    written = c;
  }
  LoadContext ctx(file_);
  void* dst = f->access(self);
  bool ok = f->type->read(dst, b["value"], ctx, s.pointer + "/value");
  // Object references name objects of the running scene.
  for (const LoadContext::PendingRef& r : ctx.refs) {
    GameObject* target = FindPath(r.path);
    std::string error = "no object '" + r.path + "'";
    // The prepared message stays in use when no target is found, while assign receives it by name
    // and can put its own reason there. The loop carries on so that each bad reference is named.
    if (!target || !r.assign(r.dst, target, error)) {
      ctx.Error(r.pointer, error);
      ok = false;
    }
  }
  if (!ok) return Fail("cannot set " + what + ": " + ctx.Joined());
  // Called after the references are in place, so the component reacts to the finished value and
  // not to a half-written one.
  if (written) written->OnFieldWritten();
  // Reports the field as it reads after the write, which may differ from the number in the file,
  // for instance by float rounding.
  Emit({{"event", "set"}, {"what", what}, {"value", f->type->write(dst)}});
  return true;
}

bool ScenarioRunner::CallStatic(const ScenarioStep& s) {
  const Json& b = s.body;
  const TypeInfo* info = TypeRegistry::Find(b["call"].get<std::string>());
  const StaticMethodInfo* m = info->FindStaticMethod(b["method"].get<std::string>());  // checked with the file
  const Json* arg = b.contains("arg") ? &b["arg"] : nullptr;
  Json result;
  // An exception from the operation becomes a failed step with its message, so that the run can
  // still end with its summary.
  try {
    result = m->call(arg);
  } catch (const std::exception& ex) {
    return Fail(info->name + "." + m->name + ": " + ex.what());
  }
  std::string what = info->name + "." + m->name + "(" + (arg ? DataFile::Dump(*arg) : "") + ")";
  // Decides which event is printed: a plain "call" with the result, or an expectation that is
  // counted as passed or failed.
  bool checked = false;
  for (const char* op : {"eq", "ne", "lt", "gt", "near"}) checked |= b.contains(op);
  if (!checked) {
    Emit({{"event", "call"}, {"what", what}, {"result", result}});
    return true;
  }
  std::string op;
  bool ok = Compare(b, result, op);
  Result(s, ok, what + " " + op + " " + DataFile::Dump(b[op]), result);
  // True even when the comparison failed: the call was carried out, the failure is counted in
  // Result, and the steps after it still run.
  return true;
}

// The loops that run frames test this. After a quit RunFrame no longer advances time, so a loop
// waiting for time to pass would not end without it.
bool ScenarioRunner::Halted() { return Engine::stopRequested() || Application::isQuitRequested(); }

void ScenarioRunner::RunFrame() {
  // The game has quit: no more frames (the steps left only check what it left).
  if (Application::isQuitRequested()) {
    // Steps may go on asking for frames after a quit; the flag keeps the event to a single line.
    if (!quitSeen_) Emit({{"event", "quit"}});
    quitSeen_ = true;
    return;
  }
  double dt = frameStep;
  const int64_t next = engine_.time().frameCount;  // frames run so far: the index of this one's length
  // A length listed in the scenario comes first, then the outside source, then the fixed step.
  // Before the first frame the count is 0, which picks entry 0; with three entries the fourth
  // frame falls through.
  if (frameTimes_ && next >= 0 && static_cast<size_t>(next) < frameTimes_->size()) dt = (*frameTimes_)[next];
  else if (frameTimeSource) dt = frameTimeSource();
  // The length actually chosen is recorded, so a replay repeats it wherever it came from.
  if (recorder) recorder->FrameTime(dt);
  engine_.Frame(dt);
}

void ScenarioRunner::RunFor(double seconds) {
  // As Engine::RunFor, frame by frame.
  const TimeState& t = engine_.time();
  // The reference t shows the engine's current time, while the two ends are worked out once,
  // before the first frame.
  const double end = t.scaledTime + seconds - 1e-9;
  const double realEnd = t.realTime + seconds - 1e-9;
  while (t.scaledTime < end && !Halted()) {
    // At time scale 0 scaled time stands still and the loop condition would stay true, so real
    // time ends the wait.
    if (t.timeScale <= 0.0f && t.realTime >= realEnd) break;
    RunFrame();
  }
}

// Returns false so that a caller can write return Fail(...). The text is kept for Run, which puts
// it into the message for a recording that no longer fits.
bool ScenarioRunner::Fail(std::string problem) {
  Log::Error("scenario: " + problem);
  problem_ = std::move(problem);
  return false;
}

namespace {

Vec2 PairOf(const Json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

// What a recording keeps of a scripted step: the step as written, less its
// stamp and the check of a result.
Json AsRecorded(const Json& body) {
  Json out = body;
  // The comparison members go, while "value" and "arg" stay, because those are needed to carry the
  // step out again.
  for (const char* k : {"frame", "eq", "ne", "lt", "gt", "near", "tol"}) out.erase(k);
  return out;
}

}  // namespace

bool ScenarioRunner::Device(const ScenarioStep& s) {
  const Json& b = s.body;
  InputSystem& in = InputSystem::Get();
  if (s.op == "key") {
    // Dereferenced without a test: the file check has looked up the same name and refused unknown
    // ones. The gamepad names below rely on this too.
    KeyCode k = *KeyCodeFromName(b["key"].get<std::string>());
    if (b["down"].get<bool>()) in.KeyDown(k);
    else in.KeyUp(k);
  } else if (s.op == "mouse_button") {
    in.MouseButton(b["mouse_button"].get<int>(), b["down"].get<bool>());
  } else if (s.op == "mouse_move") {
    Vec2 d = PairOf(b["mouse_move"]);
    in.MouseMove(d.x, d.y);
  } else if (s.op == "mouse_position") {
    Vec2 p = PairOf(b["mouse_position"]);
    in.MousePosition(p.x, p.y);
  } else if (s.op == "wheel") {
    in.MouseWheel(b["wheel"].get<float>());
  } else if (s.op == "pad_axis") {
    in.GamepadAxis(*GamepadAxisFromName(b["pad_axis"].get<std::string>()), b["value"].get<float>());
  } else if (s.op == "pad_button") {
    in.GamepadButton(*GamepadButtonFromName(b["pad_button"].get<std::string>()), b["down"].get<bool>());
  } else if (s.op == "release_all") {
    in.ReleaseAll();
  } else if (s.op == "pointer") {
    PointerInput p;
    p.pointerId = b["pointer"].get<int>();
    const std::string a = b["action"].get<std::string>();
    // The check leaves three possible words, so whatever is neither down nor up is a move.
    p.action = a == "down" ? PointerInput::Action::Down : a == "up" ? PointerInput::Action::Up : PointerInput::Action::Move;
    p.position = PairOf(b["position"]);
    p.button = static_cast<InputButton>(b.value("button", 0));
    // Pointer steps go to the queue of the UI system, not to InputSystem like the keys, mouse and
    // gamepad above.
    UISystem::Get().QueuePointer(p);
  } else if (s.op == "screen") {
    SetScreen(b["screen"][0].get<int>(), b["screen"][1].get<int>());
  } else {
    // Tells Step that this is a scripted step and has not been handled yet.
    return false;
  }
  return true;
}

void ScenarioRunner::SetScreen(int width, int height) {
  // The layout and the renderer each keep a size of their own; setting just one would leave them
  // working with different screens.
  Screen::SetSize(width, height);
  RenderWorld::Get().SetScreenSize(width, height);
}

bool ScenarioRunner::Step(const ScenarioStep& s) {
  const Json& b = s.body;
  if (s.frame > 0) {
    const int64_t done = engine_.time().frameCount;
    // With a stamp of 5 and two frames done, the loop below runs two more, so the step takes
    // effect in frame 5. If five are already done it is too late, and going on would shift the
    // timeline.
    if (done >= s.frame)
      return Fail("the step is stamped frame " + std::to_string(s.frame) + ", but frame " + std::to_string(done) +
                  " has already run");
    while (engine_.time().frameCount < s.frame - 1 && !Halted()) RunFrame();
  }
  // Done after the stamp's frames have run, so the entry follows their lengths in the recording.
  // Axis and button steps are not in the list.
  if (recorder) {
    static const char* scripted[] = {"aim", "click", "call", "set", "set_pref", "load_scene"};
    for (const char* op : scripted)
      if (s.op == op) recorder->Record(AsRecorded(b));
  }
  if (Device(s)) return true;
  if (s.op == "wait") {
    RunFor(s.seconds);
  } else if (s.op == "wait_frames") {
    for (int i = 0; i < s.frames && !Halted(); ++i) RunFrame();
  } else if (s.op == "wait_real") {
    double end = engine_.time().realTime + s.seconds - 1e-9;
    while (engine_.time().realTime < end && !Halted()) RunFrame();
  } else if (s.op == "press" || s.op == "down" || s.op == "up" || s.op == "hold") {
    if (!hooks_.button) return Fail("no input package to press '" + s.name + "'");
    if (s.op == "press") {
      // The button is down for one frame. Without the frame in between, the press and release
      // would reach the game together.
      hooks_.button(s.name, true);
      RunFrame();
      hooks_.button(s.name, false);
    } else if (s.op == "down") {
      hooks_.button(s.name, true);
    } else if (s.op == "up") {
      hooks_.button(s.name, false);
    } else {
      hooks_.button(s.name, true);
      // Measured in scaled time, so slow motion makes the hold last longer in real time.
      RunFor(s.seconds);
      hooks_.button(s.name, false);
    }
  } else if (s.op == "axis") {
    if (!hooks_.axis) return Fail("no input package for axis '" + s.name + "'");
    hooks_.axis(s.name, s.value);
  } else if (s.op == "aim") {
    GameObject* go = FindPath(s.name);
    if (!go) return Fail("no object '" + s.name + "' to aim at");
    // The position is taken once, at this moment; a target that moves afterwards is not followed.
    if (!hooks_.aim || !hooks_.aim(go->transform()->position())) return Fail("nothing to aim with");
  } else if (s.op == "click") {
    GameObject* go = FindPath(s.name);
    if (!go) return Fail("no object '" + s.name + "' to click");
    // A click nothing handles is reported as such and does not fail the step; a missing object
    // does.
    bool got = hooks_.click && hooks_.click(go);
    Emit({{"event", "click"}, {"path", s.name}, {"handled", got}});
  } else if (s.op == "call" && b.contains("component")) {
    GameObject* go = FindPath(s.name);
    std::string comp = b["component"].get<std::string>();
    std::string method = b["method"].get<std::string>();
    Behaviour* c = go ? go->GetComponent(comp) : nullptr;
    const Json* arg = b.contains("arg") ? &b["arg"] : nullptr;
    if (!c || !CallMethod(c, method, arg))
      return Fail("cannot call " + s.name + " " + comp + "." + method +
                  (!go ? ": no such object" : !c ? ": no such component" : ": no such method"));
  } else if (s.op == "call") {
    return CallStatic(s);
  } else if (s.op == "set") {
    return SetField(s);
  } else if (s.op == "wait_until") {
    WaitUntil(s);
  } else if (s.op == "set_pref") {
    switch (s.typed.kind) {
      case TypedValue::Kind::Int: PlayerPrefs::SetInt(s.name, s.typed.i); break;
      case TypedValue::Kind::Float: PlayerPrefs::SetFloat(s.name, s.typed.f); break;
      case TypedValue::Kind::String: PlayerPrefs::SetString(s.name, s.typed.s); break;
    }
  } else if (s.op == "load_scene") {
    if (!engine_.scenes().LoadScene(s.name)) return Fail("scene '" + s.name + "' cannot be loaded");
    // The scene is requested and one frame is run, so the next step does not act in the same frame
    // as the request.
    RunFrame();
  } else if (s.op == "expect") {
    // The outcome is counted in Result and not returned, so a failed expectation does not stop the
    // steps after it.
    Expect(s);
  }
  return true;
}

// Returns 0 when nothing failed, 1 for a failed run and 2 when a recording does not fit the save
// data or the game.
int ScenarioRunner::Run(const ScenarioFile& scenario) {
  file_ = scenario.file;
  // Points into the caller's scenario, which therefore has to stay alive while frames are run.
  frameTimes_ = scenario.frameTimes.empty() ? nullptr : &scenario.frameTimes;
  // A replay starts from its own save data alone, and never clears a store
  // that holds someone's progress to get it.
  if (scenario.recorded && PlayerPrefs::Store().Count() > 0) {
    badFile_ = scenario.file + ": /prefs: the save data in use is not empty; a replay starts from its own " +
               "(run it without --data-dir, or with an empty folder)";
    Emit({{"event", "error"}, {"text", badFile_}});
    return 2;
  }
  // Written before the scene loads, so that objects starting up in it find these values. Each
  // write also passes the preference listener set up in the constructor.
  for (auto& [key, v] : scenario.prefs) {
    switch (v.kind) {
      case TypedValue::Kind::Int: PlayerPrefs::SetInt(key, v.i); break;
      case TypedValue::Kind::Float: PlayerPrefs::SetFloat(key, v.f); break;
      case TypedValue::Kind::String: PlayerPrefs::SetString(key, v.s); break;
    }
  }
  if (scenario.screenWidth > 0) SetScreen(scenario.screenWidth, scenario.screenHeight);
  if (scenario.dpi > 0) Screen::SetDpi(scenario.dpi);
  wallClock_ = std::make_unique<ManualWallClock>(WallClock::FromUnixSeconds(scenario.wallClockUnix),
                                                 scenario.wallClockOffset);
  // The engine may have run before, so the clock counts from here: if real time is 4 now and 6.5
  // later, it has moved on by 2.5 seconds.
  const double startReal = engine_.time().realTime;
  wallClock_->Follow([this, startReal] { return engine_.time().realTime - startReal; });
  // Installed before the scene loads, so that code running during the load already reads the
  // scenario's date.
  WallClock::Install(wallClock_.get());
  if (recorder) recorder->Begin(scenario.scene);
  int status = 0;
  if (!scenario.scene.empty()) {
    std::string error;
    if (!engine_.scenes().LoadSceneNow(scenario.scene, &error)) {
      Emit({{"event", "error"}, {"text", "scene " + scenario.scene + " did not load"}});
      ++failed_;
      if (scenario.recorded) {
        badFile_ = scenario.file + ": /scene: the scene '" + scenario.scene + "' no longer loads";
        status = 2;
      }
    }
  }
  // If the scene did not load, none of the steps are tried, as they would fail for that same
  // reason.
  if (failed_ == 0) {
    for (const ScenarioStep& s : scenario.steps) {
      // Keeps a message from an earlier step out of the report on this one.
      problem_.clear();
      if (Engine::stopRequested()) {
        // A signal: stop here, counted as not passed, and let the caller save.
        ++failed_;
        Emit({{"event", "error"}, {"step", s.pointer}, {"text", "stopped by a signal"}});
        break;
      }
      // The first step that cannot be carried out ends the run, because later ones are likely to
      // depend on what it should have done.
      if (!Step(s)) {
        ++failed_;
        Emit({{"event", "error"}, {"step", s.pointer}, {"text", "step failed: " + DataFile::Dump(s.body)}});
        if (scenario.recorded) {
          // The recording no longer fits the game: what it did cannot be done.
          badFile_ = scenario.file + ": " + s.pointer + "/" + s.op + ": " +
                     (problem_.empty() ? std::string("the recorded step cannot be carried out") : problem_);
          status = 2;
        }
        break;
      }
    }
  }
  // A quit asked for in the last step has no later frame to report it, so it is reported here
  // unless RunFrame already did.
  if (Application::isQuitRequested() && !quitSeen_) Emit({{"event", "quit"}});
  Emit({{"event", "done"}, {"passed", passed_}, {"failed", failed_}});
  // The status for a bad file goes first, since failed_ is above zero in that case as well and
  // would turn it into an ordinary 1.
  if (status != 0) return status;
  return failed_ == 0 ? 0 : 1;
}

}  // namespace sniper
