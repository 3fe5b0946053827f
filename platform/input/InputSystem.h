#pragma once
// The input service: turns device events from the back-ends, on-screen
// controls and scenario steps into named buttons and axes, once per frame.
//
// Everything fed in is queued and applied in PollInput, the first phase of a
// frame, so "pressed this frame" means the frame whose poll saw the press. A
// button or key changes at most once per poll: a press and release that
// arrive between two polls read down in one frame and up in the next.
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputCodes.h"
#include "platform/input/InputName.h"
#include "platform/input/VirtualControls.h"

namespace sniper {

class InputSystem final : public EngineSystem {
 public:
  static constexpr const char* kBindingsPath = "input/bindings.json";  // under the assets folder

  // Finds the system on the current engine, adding it (with the bindings
  // file loaded) when absent.
  static InputSystem& Get() {
    // Game code asks many times a frame: the one found last, while it is the
    // current engine's (the engine's own search is a cast per system).
    if (found_ && foundIn_ == Engine::Current()) return *found_;
    return Find();
  }

  // loadBindingsFile: read kBindingsPath from the engine's assets folder now.
  explicit InputSystem(bool loadBindingsFile = true);
  ~InputSystem() override;
  // Bindings point into the system's own device arrays.
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  const char* SystemName() const override { return "InputSystem"; }
  static constexpr SystemSlot kSlot = SystemSlot::Input;
  SystemSlot Slot() const override { return kSlot; }
  void PollInput() override;

  // ---- device feed (back-ends) ----
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void MouseMove(float dx, float dy);        // pixels, +y up
  void MousePosition(float x, float y);      // pixels from the bottom-left corner
  void MouseButton(int button, bool down);   // 0 left, 1 right, 2 middle, 3 and 4 side buttons
  void MouseWheel(float dy);                 // notches, + away from the player
  void GamepadAxis(sniper::GamepadAxis axis, float value);  // sticks -1..1 (+y up), triggers 0..1
  void GamepadButton(sniper::GamepadButton button, bool down);
  // Focus lost or the gamepad unplugged: everything held is let go.
  void ReleaseAll();

  // ---- scenario feed ----
  // A press is SimulateButton(name, true) then (name, false): one frame down, then up.
  void SimulateButton(const std::string& name, bool down);
  void SimulatePress(const std::string& name) {
    SimulateButton(name, true);
    SimulateButton(name, false);
  }
  // Holds until set again; 0 lets go.
  void SimulateAxis(const std::string& name, float value);

  // ---- recording ----
  // One call of the feeds above, as made (a replay makes the same calls).
  struct FeedCall {
    enum class Kind { Key, MouseMove, MousePosition, MouseButton, MouseWheel, PadAxis, PadButton, ReleaseAll, Button, Axis };
    Kind kind = Kind::Key;
    int code = 0;       // key, mouse button, gamepad axis or button
    bool down = false;
    float x = 0, y = 0;  // motion, position; x alone: wheel, axis value
    const std::string* name = nullptr;  // simulated button or axis
  };
  // Called for every feed call before it is queued; an empty function removes it.
  void SetFeedTap(std::function<void(const FeedCall&)> tap) { tap_ = std::move(tap); }

  // ---- virtual controls ----
  std::shared_ptr<VirtualButton> RegisterButton(const std::string& name);
  std::shared_ptr<VirtualAxis> RegisterAxis(const std::string& name);

  // ---- bindings ----
  // Errors are logged and returned; valid entries replace the bindings in
  // effect, and a file that cannot be read at all changes nothing.
  BindingsLoadResult LoadBindings(const std::string& assetPath = kBindingsPath);
  BindingsLoadResult LoadBindingsText(const std::string& text, const std::string& sourceName);
  void SetBindings(InputBindings bindings);
  const InputBindings& bindings() const { return bindings_; }

  // ---- queries, as of the last poll ----
  float GetAxis(const std::string& name);
  float GetAxisRaw(const std::string& name);
  bool GetButton(const std::string& name);
  bool GetButtonDown(const std::string& name);
  bool GetButtonUp(const std::string& name);
  bool HasButton(const std::string& name) const;
  bool HasAxis(const std::string& name) const;
  // The same queries through a name that keeps its lookup.
  float GetAxis(const InputName& name);
  float GetAxisRaw(const InputName& name);
  bool GetButton(const InputName& name);
  bool GetButtonDown(const InputName& name);
  bool GetButtonUp(const InputName& name);

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  float mouseScrollDelta() const { return wheelDelta_; }
  float GetGamepadAxis(sniper::GamepadAxis axis) const;
  bool GetGamepadButton(sniper::GamepadButton button) const;
  int64_t pollCount() const { return poll_; }

 private:
  // One on/off input with its state at this and the previous poll.
  struct Digital {
    bool held = false;
    bool previous = false;
    int64_t changedAtPoll = -1;
  };
  enum class Source { Key, Mouse, Pad, Simulated, Release };
  struct Event {
    Source source;
    int code = 0;
    bool down = false;
    std::string name;  // simulated buttons
  };
  // Named states live in slots that are never removed, so a slot index
  // stays valid for the system's life (InputName keeps it); a name the
  // bindings drop is marked unknown and its state cleared.
  struct ButtonState {
    bool held = false;
    bool previous = false;
    bool known = false;
  };
  struct AxisState {
    float raw = 0.0f;
    float value = 0.0f;
    float digital = 0.0f;  // smoothed digital part
    bool known = false;
  };
  struct SimulatedButton {
    Digital digital;
    uint32_t slot = 0;
  };
  struct SimulatedAxis {
    float value = 0.0f;
    uint32_t slot = 0;
  };
  template <typename T>
  struct Watched {
    std::weak_ptr<T> record;
    T* raw = nullptr;  // the record, read while `record` has not expired
    uint32_t slot = 0;
  };
  // The device inputs of every binding in one flat list, so the poll reads
  // them without chasing each binding's vectors.
  struct DeviceInput {
    const bool* held;   // a key's, mouse button's or gamepad button's held flag; null for an axis
    const float* axis;  // a gamepad axis, held at or above `threshold`
    float threshold;
  };
  struct ButtonFeed {
    uint32_t slot;
    uint32_t begin, end;  // into sources_
  };
  // An axis binding's numbers as the poll reads them, beside its sources
  // (the binding itself, with its name and lists, spans several cache lines).
  struct AxisFeed {
    uint32_t slot;
    uint32_t positiveBegin, positiveEnd, negativeBegin, negativeEnd;  // into sources_
    int gamepadAxis;  // -1: none
    MouseAxis mouse;
    float scale, deadZone, sensitivity, gravity;
    bool invert, snap;
  };

  Digital* DigitalFor(const Event& e);
  void ApplyEvents();
  void ApplyVirtualButtons();
  void UpdateButtons();
  void UpdateAxes(float dt);
  void RebuildNames();
  void RebuildFeeds();
  bool AnyHeld(uint32_t begin, uint32_t end) const;
  void WarnUnknown(const std::string& name, const char* kind);
  // The slot of a name, made (unknown) when there is none yet.
  uint32_t ButtonSlot(const std::string& name);
  uint32_t AxisSlot(const std::string& name);
  // The slot of a name, made known (with a fresh state when it was not).
  uint32_t KnowButton(const std::string& name);
  uint32_t KnowAxis(const std::string& name);
  const ButtonState* FindButtonState(const std::string& name);
  const AxisState* FindAxisState(const std::string& name);
  const ButtonState* FindButtonState(const InputName& name);
  const AxisState* FindAxisState(const InputName& name);

  InputBindings bindings_;
  int64_t poll_ = 0;
  std::function<void(const FeedCall&)> tap_;
  void Tap(FeedCall::Kind kind, int code, bool down, float x = 0, float y = 0, const std::string* name = nullptr) {
    if (tap_) tap_(FeedCall{kind, code, down, x, y, name});
  }

  std::vector<Event> queue_;
  std::vector<Event> deferred_;  // events for inputs that already changed in that poll

  std::array<Digital, static_cast<size_t>(KeyCode::Count)> keys_{};
  std::array<Digital, kMouseButtonCount> mouseButtons_{};
  std::array<Digital, static_cast<size_t>(sniper::GamepadButton::Count)> padButtons_{};
  std::array<float, static_cast<size_t>(sniper::GamepadAxis::Count)> padAxes_{};
  std::array<float, static_cast<size_t>(sniper::GamepadAxis::Count)> pendingPadAxes_{};
  std::unordered_map<std::string, SimulatedButton> simulatedButtons_;
  std::unordered_map<std::string, SimulatedAxis> simulatedAxes_;

  Vec2 mousePosition_{0, 0};
  Vec2 pendingMousePosition_{0, 0};
  Vec2 mouseDelta_{0, 0};
  Vec2 pendingMouseDelta_{0, 0};
  float wheelDelta_ = 0.0f;
  float pendingWheel_ = 0.0f;

  std::vector<Watched<VirtualButton>> virtualButtons_;
  std::vector<Watched<VirtualAxis>> virtualAxes_;

  std::vector<ButtonState> buttons_;
  std::vector<AxisState> axes_;
  std::unordered_map<std::string, uint32_t> buttonSlots_;
  std::unordered_map<std::string, uint32_t> axisSlots_;
  std::vector<DeviceInput> sources_;
  std::vector<ButtonFeed> buttonFeeds_;  // one per bindings_.buttons entry
  std::vector<AxisFeed> axisFeeds_;      // one per bindings_.axes entry
  // Device digitals (keys, mouse and gamepad buttons) held, and whether one
  // changed since `previous` was last brought level with `held`.
  int heldDigitals_ = 0;
  bool digitalsChanged_ = false;
  // Some gamepad axis source of a binding reads as held at rest (a
  // threshold of 0 or less), so an idle device still feeds it.
  bool axisSourceHeldAtRest_ = false;
  // No device source of any binding can be held this poll.
  bool DevicesIdle() const;
  std::set<std::string> warned_;
  const uint64_t serial_ = ++lastSerial_;
  static inline uint64_t lastSerial_ = 0;
  static InputSystem& Find();
  // Cleared by the system's destructor, and the engine is compared, so a new
  // engine is searched afresh.
  static inline InputSystem* found_ = nullptr;
  static inline const Engine* foundIn_ = nullptr;
};

}  // namespace sniper
