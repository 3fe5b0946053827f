#pragma once
// A button or axis name that remembers where the input system keeps its
// state, so a query through it skips the name lookup. Code that polls the
// same names every frame keeps one per name:
//
//   static const InputName kFire("Fire");
//   if (TouchInput::GetButtonDown(kFire)) ...
//
// It reads exactly what the string queries read: a rebinding that adds or
// drops the name shows at once, an unknown name reads false or 0 and is
// reported once, and a new input system (a new engine) is looked up afresh.
#include <cstdint>
#include <string>

namespace sniper {

class InputName {
 public:
  explicit InputName(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  friend class InputSystem;
  std::string name_;
  // Slot indices in the input system whose serial is stored beside them
  // (serials start at 1, so 0 means "not looked up yet").
  mutable uint64_t buttonSystem_ = 0;
  mutable uint64_t axisSystem_ = 0;
  mutable uint32_t buttonSlot_ = 0;
  mutable uint32_t axisSlot_ = 0;
};

}  // namespace sniper
