/*
 * Gathers input between polls and turns it into one settled set of named states per frame. On/off
 * events wait in a queue, motion and stick values in pending fields, and PollInput moves both into
 * the current state, after which buttons and axes are recomputed from scratch. Bindings are
 * flattened beforehand into ranges over one source list, so the poll walks indices instead of
 * names. Names map to permanent slots shared by bindings, simulated input, on-screen controls and
 * cached lookups. Queries compare a slot's held and previous flags, so their answers stay the same
 * until the next poll.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sniper {
namespace {

// The value of larger magnitude; the first on a tie.
float Strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// A negative enum value wraps to a huge index, so a single upper-bound comparison rejects it as
// well.
template <typename E>
size_t Index(E e) {
  return static_cast<size_t>(e);
}

}  // namespace

// Slow path of Get: remembers both the system and its engine, because Get trusts the cached
// pointer only while that engine is still the current one.
InputSystem& InputSystem::Find() {
  Engine& engine = Engine::Get();
  InputSystem* s = engine.GetSystem<InputSystem>();
  if (!s) s = engine.AddSystem<InputSystem>();
  found_ = s;
  foundIn_ = &engine;
  return *s;
}

// A file that cannot be used is logged and construction still completes, with no bindings in
// effect.
InputSystem::InputSystem(bool loadBindingsFile) {
  if (loadBindingsFile) LoadBindings(kBindingsPath);
}

// Clears the cache only if it refers to this object. Destroying a second system must not drop the
// cached pointer to another one.
InputSystem::~InputSystem() {
  if (found_ == this) {
    found_ = nullptr;
    foundIn_ = nullptr;
  }
}

// ---- feed ------------------------------------------------------------------

void InputSystem::KeyDown(KeyCode key) {
  Tap(FeedCall::Kind::Key, static_cast<int>(key), true);
  queue_.push_back({Source::Key, static_cast<int>(key), true, {}});
}
void InputSystem::KeyUp(KeyCode key) {
  Tap(FeedCall::Kind::Key, static_cast<int>(key), false);
  queue_.push_back({Source::Key, static_cast<int>(key), false, {}});
}
void InputSystem::MouseMove(float dx, float dy) {
  Tap(FeedCall::Kind::MouseMove, 0, false, dx, dy);
  // Motion adds up until the poll: moves of 2, 3 and -1 pixels read as a delta of 4. The wheel
  // works the same way, while a position simply replaces the earlier one.
  pendingMouseDelta_ += Vec2(dx, dy);
}
void InputSystem::MousePosition(float x, float y) {
  Tap(FeedCall::Kind::MousePosition, 0, false, x, y);
  pendingMousePosition_ = Vec2(x, y);
}
void InputSystem::MouseButton(int button, bool down) {
  Tap(FeedCall::Kind::MouseButton, button, down);
  queue_.push_back({Source::Mouse, button, down, {}});
}
void InputSystem::MouseWheel(float dy) {
  Tap(FeedCall::Kind::MouseWheel, 0, false, dy);
  pendingWheel_ += dy;
}

void InputSystem::GamepadAxis(sniper::GamepadAxis axis, float value) {
  // Checked before the tap, unlike the button feeds, because the value is written straight into an
  // array. The tap receives the value before clamping.
  if (Index(axis) >= pendingPadAxes_.size()) return;
  Tap(FeedCall::Kind::PadAxis, static_cast<int>(axis), false, value);
  pendingPadAxes_[Index(axis)] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void InputSystem::GamepadButton(sniper::GamepadButton button, bool down) {
  Tap(FeedCall::Kind::PadButton, static_cast<int>(button), down);
  queue_.push_back({Source::Pad, static_cast<int>(button), down, {}});
}

// The release is queued as a marker so that it keeps its place behind presses already waiting.
// Stick and trigger values have no queue, so they are zeroed in the pending set and reach the
// queries at the next poll.
void InputSystem::ReleaseAll() {
  Tap(FeedCall::Kind::ReleaseAll, 0, false);
  queue_.push_back({Source::Release, 0, false, {}});
  pendingPadAxes_.fill(0.0f);
}

// The entry stays in the map after the release, which keeps the name known across later
// rebindings. The slot is stored once, since a name's slot does not change.
void InputSystem::SimulateButton(const std::string& name, bool down) {
  Tap(FeedCall::Kind::Button, 0, down, 0, 0, &name);
  auto [it, added] = simulatedButtons_.try_emplace(name);
  uint32_t slot = KnowButton(name);
  if (added) it->second.slot = slot;
  queue_.push_back({Source::Simulated, 0, down, name});
}

// Not queued: of several values set between two polls, only the last is seen. Setting 0 keeps the
// entry, and with it the name stays known.
void InputSystem::SimulateAxis(const std::string& name, float value) {
  Tap(FeedCall::Kind::Axis, 0, false, value, 0, &name);
  SimulatedAxis& a = simulatedAxes_[name];
  a.value = value;
  a.slot = KnowAxis(name);
}

// The caller holds the owning pointer and the system only watches it. Once the last owner lets go,
// the next poll drops the control; its name can become unknown only at the next RebuildNames.
std::shared_ptr<VirtualButton> InputSystem::RegisterButton(const std::string& name) {
  auto record = std::make_shared<VirtualButton>(name);
  virtualButtons_.push_back({record, record.get(), KnowButton(name)});
  return record;
}

std::shared_ptr<VirtualAxis> InputSystem::RegisterAxis(const std::string& name) {
  auto record = std::make_shared<VirtualAxis>(name);
  virtualAxes_.push_back({record, record.get(), KnowAxis(name)});
  return record;
}

// ---- named slots -------------------------------------------------------------

uint32_t InputSystem::ButtonSlot(const std::string& name) {
  auto [it, added] = buttonSlots_.try_emplace(name, static_cast<uint32_t>(buttons_.size()));
  if (added) buttons_.emplace_back();
  return it->second;
}

uint32_t InputSystem::AxisSlot(const std::string& name) {
  auto [it, added] = axisSlots_.try_emplace(name, static_cast<uint32_t>(axes_.size()));
  if (added) axes_.emplace_back();
  return it->second;
}

// A name that is already known keeps its state, so registering a control for a held button does
// not cause a second press.
uint32_t InputSystem::KnowButton(const std::string& name) {
  uint32_t slot = ButtonSlot(name);
  if (!buttons_[slot].known) buttons_[slot] = ButtonState{false, false, true};
  return slot;
}

uint32_t InputSystem::KnowAxis(const std::string& name) {
  uint32_t slot = AxisSlot(name);
  if (!axes_[slot].known) {
    axes_[slot] = AxisState{};
    axes_[slot].known = true;
  }
  return slot;
}

// Having a slot is not enough: a query through an InputName creates one for an unknown name too.
// Asking here logs no warning.
bool InputSystem::HasButton(const std::string& name) const {
  auto it = buttonSlots_.find(name);
  return it != buttonSlots_.end() && buttons_[it->second].known;
}

bool InputSystem::HasAxis(const std::string& name) const {
  auto it = axisSlots_.find(name);
  return it != axisSlots_.end() && axes_[it->second].known;
}

// ---- bindings --------------------------------------------------------------

static void LogErrors(const BindingsLoadResult& r) {
  for (const std::string& e : r.errors) Log::Error(e);
}

// Tests `read` rather than ok(), so a file with some faulty entries still replaces the bindings
// with its valid ones. A path that does not resolve leaves `read` false and the current bindings
// untouched.
BindingsLoadResult InputSystem::LoadBindings(const std::string& assetPath) {
  BindingsLoadResult result;
  std::string fullPath, error;
  if (!Assets::Resolve(assetPath, fullPath, error)) {
    result.errors.push_back(assetPath + ": /: " + error);
  } else {
    InputBindings parsed;
    result = LoadBindingsFile(fullPath, parsed);
    if (result.read) SetBindings(std::move(parsed));
  }
  LogErrors(result);
  return result;
}

BindingsLoadResult InputSystem::LoadBindingsText(const std::string& text, const std::string& sourceName) {
  InputBindings parsed;
  BindingsLoadResult result = ParseBindingsText(text, sourceName, parsed);
  if (result.read) SetBindings(std::move(parsed));
  LogErrors(result);
  return result;
}

// Key codes and mouse button numbers must be in range here, because RebuildFeeds uses them
// directly as array indices.
void InputSystem::SetBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
  RebuildNames();
}

// Known names: the bindings, simulated names and live virtual controls. A
// name dropped from the bindings becomes unknown again (its state cleared);
// the names that stay keep their state.
void InputSystem::RebuildNames() {
  // Sized before RebuildFeeds, which may add slots for new names; the lambdas therefore grow the
  // lists. With 3 slots, a new binding gets slot 3 and its list grows to 4, so the loops below can
  // index every slot.
  std::vector<bool> keepButtons(buttons_.size(), false), keepAxes(axes_.size(), false);
  auto keepButton = [&](uint32_t slot) {
    if (slot >= keepButtons.size()) keepButtons.resize(slot + 1, false);
    keepButtons[slot] = true;
  };
  auto keepAxis = [&](uint32_t slot) {
    if (slot >= keepAxes.size()) keepAxes.resize(slot + 1, false);
    keepAxes[slot] = true;
  };
  // Must run first: the feeds supply the slots of the names in the new bindings.
  RebuildFeeds();
  for (const ButtonFeed& f : buttonFeeds_) keepButton(f.slot);
  for (const AxisFeed& f : axisFeeds_) keepAxis(f.slot);
  for (const auto& [n, b] : simulatedButtons_) keepButton(b.slot);
  for (const auto& [n, a] : simulatedAxes_) keepAxis(a.slot);
  for (const auto& w : virtualButtons_)
    if (!w.record.expired()) keepButton(w.slot);
  for (const auto& w : virtualAxes_)
    if (!w.record.expired()) keepAxis(w.slot);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // Only the contents are reset. The slot itself remains, so an InputName holding its index
    // finds the name again if a later binding restores it.
    if (!keepButtons[i]) buttons_[i] = ButtonState{};
    else if (!buttons_[i].known) buttons_[i] = ButtonState{false, false, true};
  }
  for (size_t i = 0; i < axes_.size(); ++i) {
    if (!keepAxes[i]) {
      axes_[i] = AxisState{};
    } else if (!axes_[i].known) {
      axes_[i] = AxisState{};
      axes_[i].known = true;
    }
  }
}

// Lays out each binding's inputs as half-open ranges. For the example in InputBindings.h, Fire
// takes sources 0 to 2, so its range is [0, 3); Horizontal then gets [3, 5) for D and Right and
// [5, 7) for A and Left.
void InputSystem::RebuildFeeds() {
  sources_.clear();
  buttonFeeds_.clear();
  axisFeeds_.clear();
  // The device arrays are members, so their addresses hold for the system's life.
  auto held = [this](const Digital& d) { sources_.push_back({&d.held, nullptr, 0.0f}); };
  axisSourceHeldAtRest_ = false;
  auto axis = [this](size_t index, float threshold) {
    sources_.push_back({nullptr, &padAxes_[index], threshold});
    if (0.0f >= threshold) axisSourceHeldAtRest_ = true;
  };
  auto at = [this] { return static_cast<uint32_t>(sources_.size()); };
  for (const ButtonBinding& b : bindings_.buttons) {
    ButtonFeed f{ButtonSlot(b.name), at(), 0};
    for (KeyCode k : b.keys) held(keys_[Index(k)]);
    for (int m : b.mouseButtons) held(mouseButtons_[static_cast<size_t>(m)]);
    for (sniper::GamepadButton g : b.gamepadButtons) held(padButtons_[Index(g)]);
    for (sniper::GamepadAxis a : b.gamepadAxes) axis(Index(a), b.gamepadThreshold);
    f.end = at();
    buttonFeeds_.push_back(f);
  }
  for (const AxisBinding& a : bindings_.axes) {
    // The values follow the member order of AxisFeed, so reordering that struct means reordering
    // this list. The three zeros are filled in below as the ranges close.
    AxisFeed f{AxisSlot(a.name), at(), 0, 0, 0, a.gamepadAxis ? static_cast<int>(Index(*a.gamepadAxis)) : -1,
               a.mouse, a.scale, a.deadZone, a.sensitivity, a.gravity, a.invert, a.snap};
    for (KeyCode k : a.positiveKeys) held(keys_[Index(k)]);
    for (sniper::GamepadButton g : a.positiveButtons) held(padButtons_[Index(g)]);
    f.positiveEnd = f.negativeBegin = at();
    for (KeyCode k : a.negativeKeys) held(keys_[Index(k)]);
    for (sniper::GamepadButton g : a.negativeButtons) held(padButtons_[Index(g)]);
    f.negativeEnd = at();
    axisFeeds_.push_back(f);
  }
}

// An empty range reads as not held, which is what a binding without device inputs needs. With a
// positive threshold, a negative stick reading does not press.
bool InputSystem::AnyHeld(uint32_t begin, uint32_t end) const {
  for (uint32_t i = begin; i < end; ++i) {
    const DeviceInput& s = sources_[i];
    if (s.held ? *s.held : *s.axis >= s.threshold) return true;
  }
  return false;
}

// ---- the poll ----------------------------------------------------------------

void InputSystem::PollInput() {
  ++poll_;
  // Level already unless something changed since the last poll.
  if (digitalsChanged_) {
    for (Digital& d : keys_) d.previous = d.held;
    for (Digital& d : mouseButtons_) d.previous = d.held;
    for (Digital& d : padButtons_) d.previous = d.held;
    digitalsChanged_ = false;
  }
  // Levelled on each poll, because changes to simulated buttons do not set digitalsChanged_.
  for (auto& [n, b] : simulatedButtons_) b.digital.previous = b.digital.held;

  ApplyEvents();
  ApplyVirtualButtons();

  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = Vec2(0, 0);
  mousePosition_ = pendingMousePosition_;
  wheelDelta_ = pendingWheel_;
  pendingWheel_ = 0.0f;
  // Copied without a reset, unlike the motion sums: a stick keeps its last fed value until another
  // arrives. The copy must precede UpdateButtons, whose sources point into padAxes_.
  padAxes_ = pendingPadAxes_;

  UpdateButtons();
  // Unscaled: menus and the pause screen still read smoothed axes at time scale 0.
  UpdateAxes(Time::unscaledDeltaTime());
}

// Gives null for codes out of range, and the caller then ignores the event. Key code 0 is None,
// hence the test for above 0 where the other devices accept 0.
InputSystem::Digital* InputSystem::DigitalFor(const Event& e) {
  switch (e.source) {
    case Source::Key:
      return e.code > 0 && e.code < static_cast<int>(KeyCode::Count) ? &keys_[e.code] : nullptr;
    case Source::Mouse:
      return e.code >= 0 && e.code < kMouseButtonCount ? &mouseButtons_[e.code] : nullptr;
    case Source::Pad:
      return e.code >= 0 && e.code < static_cast<int>(padButtons_.size()) ? &padButtons_[e.code] : nullptr;
    case Source::Simulated:
      return &simulatedButtons_[e.name].digital;
    case Source::Release:
      return nullptr;
  }
  return nullptr;
}

void InputSystem::ApplyEvents() {
  if (queue_.empty() && deferred_.empty()) return;
  // Works on a local list because apply adds to deferred_ during the loop. Deferred events go
  // first, since they are older than anything in the queue.
  std::vector<Event> events;
  events.swap(deferred_);
  events.insert(events.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();

  auto apply = [this](const Event& e) {
    Digital* d = DigitalFor(e);
    if (!d) return;
    // Must come before the repeat test. For down, up, down in one poll, the first is applied and
    // the up deferred; the last down matches `held` and would be dropped as a repeat, leaving the
    // button up. Deferred instead, the three read as down, up, down over three polls.
    if (d->changedAtPoll == poll_) {
      deferred_.push_back(e);  // it already changed in this poll: the change waits for the next one
      return;
    }
    if (d->held == e.down) return;  // key repeat, or an up for something never down
    d->held = e.down;
    d->changedAtPoll = poll_;
    if (e.source != Source::Simulated) {
      // Reached only on a real change, so the count matches the number of device inputs held.
      // DevicesIdle relies on that to skip the sources.
      heldDigitals_ += e.down ? 1 : -1;
      digitalsChanged_ = true;
    }
  };

  for (const Event& e : events) {
    if (e.source != Source::Release) {
      apply(e);
      continue;
    }
    // Starts at 1 because index 0 is KeyCode::None. An input pressed earlier in this same poll has
    // its release deferred, so the press is still seen for one frame.
    for (size_t i = 1; i < keys_.size(); ++i)
      if (keys_[i].held) apply({Source::Key, static_cast<int>(i), false, {}});
    for (size_t i = 0; i < mouseButtons_.size(); ++i)
      if (mouseButtons_[i].held) apply({Source::Mouse, static_cast<int>(i), false, {}});
    for (size_t i = 0; i < padButtons_.size(); ++i)
      if (padButtons_[i].held) apply({Source::Pad, static_cast<int>(i), false, {}});
    // apply looks the name up in the map being iterated. The entry exists, so nothing is inserted
    // and the iteration stays valid.
    for (auto& [n, b] : simulatedButtons_)
      if (b.digital.held) apply({Source::Simulated, 0, false, n});
  }
}

// Removes expired records first, since the raw pointers used here and in the two update steps are
// valid only while the record lives.
void InputSystem::ApplyVirtualButtons() {
  std::erase_if(virtualButtons_, [](const Watched<VirtualButton>& w) { return w.record.expired(); });
  std::erase_if(virtualAxes_, [](const Watched<VirtualAxis>& w) { return w.record.expired(); });
  for (const auto& w : virtualButtons_) {
    VirtualButton* vb = w.raw;  // none has expired since the erase above
    if (vb->pending_.empty()) continue;
    size_t used = 0;
    // Consumes changes up to the second real one. Pending true, true, false takes both trues now,
    // the second as a repeat, and leaves false for the next poll.
    for (; used < vb->pending_.size(); ++used) {
      bool down = vb->pending_[used];
      if (vb->held_ == down) continue;
      if (vb->changedAtPoll_ == poll_) break;
      vb->held_ = down;
      vb->changedAtPoll_ = poll_;
    }
    vb->pending_.erase(vb->pending_.begin(), vb->pending_.begin() + static_cast<std::ptrdiff_t>(used));
  }
}

bool InputSystem::DevicesIdle() const {
  // Every digital up and every stick and trigger at rest: no source reads
  // as held, unless some axis source counts as held at rest.
  if (heldDigitals_ > 0 || axisSourceHeldAtRest_) return false;
  // Compares with exactly 0, ignoring dead zones: a stick that drifts slightly only costs the full
  // evaluation and does not change the result.
  for (float v : padAxes_)
    if (v != 0.0f) return false;
  return true;
}

// A button is held if at least one source holds it. Letting go of one key while another bound to
// the same name goes down in the same poll leaves it held, with neither a press nor a release
// reported.
void InputSystem::UpdateButtons() {
  for (ButtonState& s : buttons_) {
    s.previous = s.held;
    s.held = false;
  }
  auto press = [this](uint32_t slot) {
    if (buttons_[slot].known) buttons_[slot].held = true;
  };
  if (!DevicesIdle())
    for (const ButtonFeed& f : buttonFeeds_)
      if (AnyHeld(f.begin, f.end)) press(f.slot);
  // Outside the idle shortcut, which covers only devices; simulated and on-screen buttons can be
  // held while the devices rest.
  for (const auto& [n, b] : simulatedButtons_)
    if (b.digital.held) press(b.slot);
  for (const auto& w : virtualButtons_)
    if (w.raw->held_) press(w.slot);  // none has expired since ApplyVirtualButtons
}

void InputSystem::UpdateAxes(float dt) {
  // Clears the results but not `digital`, which carries the smoothing from one poll to the next.
  // Axes without a binding also start from 0 here, ready for the feeds at the end.
  for (AxisState& s : axes_) s.raw = s.value = 0.0f;

  const bool idle = DevicesIdle();
  // Nothing held, no stick off centre and the mouse and wheel still: an axis
  // whose digital part has settled at 0 reads 0 (-0 inverted), which is what
  // the sums below come to then.
  const bool still = idle && mouseDelta_.x == 0.0f && mouseDelta_.y == 0.0f && wheelDelta_ == 0.0f;
  for (const AxisFeed& f : axisFeeds_) {
    const AxisFeed& a = f;
    AxisState& s = axes_[f.slot];
    if (still && s.digital == 0.0f) {
      s.digital = 0.0f;
      s.raw = s.value = a.invert ? -0.0f : 0.0f;
      continue;
    }
    // Both directions held cancel out to 0, so the axis then falls back at the gravity rate as if
    // released.
    float target = idle ? 0.0f
                        : (AnyHeld(f.positiveBegin, f.positiveEnd) ? 1.0f : 0.0f) -
                              (AnyHeld(f.negativeBegin, f.negativeEnd) ? 1.0f : 0.0f);
    float d = s.digital;
    if (target != 0.0f) {
      // With sensitivity 3 and dt 0.02 the step is 0.06. Going from 0.6 towards -1, snap restarts
      // at 0 and gives -0.06; without it the value slides to 0.54.
      if (a.snap && d != 0.0f && (d > 0.0f) != (target > 0.0f)) d = 0.0f;
      d = a.sensitivity > 0.0f ? Mathf::MoveTowards(d, target, a.sensitivity * dt) : target;
    } else {
      d = a.gravity > 0.0f ? Mathf::MoveTowards(d, 0.0f, a.gravity * dt) : 0.0f;
    }
    // Stored before inversion, so the sign flip below does not feed back into the smoothing.
    s.digital = d;

    float analog = 0.0f;
    if (a.gamepadAxis >= 0) {
      float v = padAxes_[static_cast<size_t>(a.gamepadAxis)];
      // Compared before scaling, and what passes is not rescaled: with a dead zone of 0.2, a
      // reading of 0.19 becomes 0 and 0.21 stays 0.21.
      if (std::fabs(v) < a.deadZone) v = 0.0f;
      analog = v * a.scale;
    }
    switch (a.mouse) {
      case MouseAxis::None: break;
      case MouseAxis::X: analog = Strongest(analog, mouseDelta_.x * a.scale); break;
      case MouseAxis::Y: analog = Strongest(analog, mouseDelta_.y * a.scale); break;
      case MouseAxis::Wheel: analog = Strongest(analog, wheelDelta_ * a.scale); break;
    }
    float sign = a.invert ? -1.0f : 1.0f;
    // Raw takes the unsmoothed direction, value the smoothed one. With a key just pressed, d at
    // 0.3 and the stick at -0.8, raw is 1 while value is -0.8.
    s.raw = sign * Strongest(target, analog);
    s.value = sign * Strongest(d, analog);
  }

  // Runs after the bindings, so scale, dead zone, inversion and smoothing do not touch these
  // values. They compete by magnitude: a fed 0.5 loses to a binding's -1.
  auto feed = [this](uint32_t slot, float v) {
    AxisState& s = axes_[slot];
    if (!s.known) return;
    s.raw = Strongest(s.raw, v);
    s.value = Strongest(s.value, v);
  };
  for (const auto& [n, a] : simulatedAxes_) feed(a.slot, a.value);
  for (const auto& w : virtualAxes_) {
    VirtualAxis* va = w.raw;  // none has expired since ApplyVirtualButtons
    feed(w.slot, va->value_ + va->delta_);
    // The delta counts for one poll only, while value_ persists until the control changes it.
    va->delta_ = 0.0f;
  }
}

// ---- queries ---------------------------------------------------------------

void InputSystem::WarnUnknown(const std::string& name, const char* kind) {
  // The kind is part of the key, so one name can be reported once as a button and once as an axis.
  // The set is not cleared on rebinding, so a name dropped again later stays quiet.
  if (!warned_.insert(std::string(kind) + ":" + name).second) return;
  Log::Warning(Str("Input: no ", kind, " named \"", name, "\" (not in ", kBindingsPath,
                   " and fed by no control); it reads as released"));
}

const InputSystem::ButtonState* InputSystem::FindButtonState(const std::string& name) {
  auto it = buttonSlots_.find(name);
  if (it != buttonSlots_.end() && buttons_[it->second].known) return &buttons_[it->second];
  WarnUnknown(name, "button");
  return nullptr;
}

const InputSystem::AxisState* InputSystem::FindAxisState(const std::string& name) {
  auto it = axisSlots_.find(name);
  if (it != axisSlots_.end() && axes_[it->second].known) return &axes_[it->second];
  WarnUnknown(name, "axis");
  return nullptr;
}

// Creates a slot even for an unknown name, so the index can be cached at once and a later binding
// only has to mark that slot known. Comparing serials makes a name last used with another system
// look itself up again.
const InputSystem::ButtonState* InputSystem::FindButtonState(const InputName& name) {
  if (name.buttonSystem_ != serial_) {
    name.buttonSlot_ = ButtonSlot(name.name());
    name.buttonSystem_ = serial_;
  }
  const ButtonState& s = buttons_[name.buttonSlot_];
  if (s.known) return &s;
  WarnUnknown(name.name(), "button");
  return nullptr;
}

// Cached apart from the button slot, since one InputName may serve as both and the two index
// different vectors.
const InputSystem::AxisState* InputSystem::FindAxisState(const InputName& name) {
  if (name.axisSystem_ != serial_) {
    name.axisSlot_ = AxisSlot(name.name());
    name.axisSystem_ = serial_;
  }
  const AxisState& s = axes_[name.axisSlot_];
  if (s.known) return &s;
  WarnUnknown(name.name(), "axis");
  return nullptr;
}

float InputSystem::GetAxis(const InputName& name) {
  const AxisState* s = FindAxisState(name);
  return s ? s->value : 0.0f;
}
float InputSystem::GetAxisRaw(const InputName& name) {
  const AxisState* s = FindAxisState(name);
  return s ? s->raw : 0.0f;
}
bool InputSystem::GetButton(const InputName& name) {
  const ButtonState* s = FindButtonState(name);
  return s && s->held;
}
bool InputSystem::GetButtonDown(const InputName& name) {
  const ButtonState* s = FindButtonState(name);
  return s && s->held && !s->previous;
}
// The null check matters here: an unknown name must not count as released this frame.
bool InputSystem::GetButtonUp(const InputName& name) {
  const ButtonState* s = FindButtonState(name);
  return s && !s->held && s->previous;
}

float InputSystem::GetAxis(const std::string& name) {
  const AxisState* s = FindAxisState(name);
  return s ? s->value : 0.0f;
}
float InputSystem::GetAxisRaw(const std::string& name) {
  const AxisState* s = FindAxisState(name);
  return s ? s->raw : 0.0f;
}
bool InputSystem::GetButton(const std::string& name) {
  const ButtonState* s = FindButtonState(name);
  return s && s->held;
}
bool InputSystem::GetButtonDown(const std::string& name) {
  const ButtonState* s = FindButtonState(name);
  return s && s->held && !s->previous;
}
bool InputSystem::GetButtonUp(const std::string& name) {
  const ButtonState* s = FindButtonState(name);
  return s && !s->held && s->previous;
}

// Keeps out None and Count, which are not keys; Count would index one past the end of keys_.
static bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }

bool InputSystem::GetKey(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].held; }
// Reads the key itself, not a named button, so a second key bound to the same name does not hide
// this press.
bool InputSystem::GetKeyDown(KeyCode key) const {
  return ValidKey(key) && keys_[Index(key)].held && !keys_[Index(key)].previous;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  return ValidKey(key) && !keys_[Index(key)].held && keys_[Index(key)].previous;
}

bool InputSystem::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouseButtons_[button].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouseButtons_[button].held && !mouseButtons_[button].previous;
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtonCount && !mouseButtons_[button].held && mouseButtons_[button].previous;
}

// The polled reading, clamped to -1..1 when fed, without the scale, dead zone or inversion that a
// named axis applies.
float InputSystem::GetGamepadAxis(sniper::GamepadAxis axis) const {
  return Index(axis) < padAxes_.size() ? padAxes_[Index(axis)] : 0.0f;
}
bool InputSystem::GetGamepadButton(sniper::GamepadButton button) const {
  return Index(button) < padButtons_.size() && padButtons_[Index(button)].held;
}

}  // namespace sniper
