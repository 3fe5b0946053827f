#pragma once
// Records through which on-screen controls (and any other code) feed named
// buttons and axes. A source keeps the shared record it got from
// InputSystem::RegisterButton/RegisterAxis; the system only watches it, so a
// source that goes away simply stops counting (a held button then reads
// released at the next poll). Several records may carry the same name: the
// button is held while any of them is, the axis reads the strongest value.
#include <cstdint>
#include <string>
#include <vector>

namespace sniper {

class InputSystem;

class VirtualButton {
 public:
  explicit VirtualButton(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // Queued and applied at the next input poll, so that a press and release
  // between two polls still shows as one frame down and one frame up.
  void Pressed() { pending_.push_back(true); }
  void Released() { pending_.push_back(false); }
  bool held() const { return held_; }  // as of the last poll

 private:
  friend class InputSystem;
  std::string name_;
  std::vector<bool> pending_;
  bool held_ = false;
  int64_t changedAtPoll_ = -1;
};

class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // A position that holds until changed (a stick's deflection).
  void Update(float value) { value_ = value; }
  // A movement counted in the next poll only (a look pad's drag).
  void AddDelta(float delta) { delta_ += delta; }
  float value() const { return value_; }

 private:
  friend class InputSystem;
  std::string name_;
  float value_ = 0.0f;
  float delta_ = 0.0f;
};

}  // namespace sniper
