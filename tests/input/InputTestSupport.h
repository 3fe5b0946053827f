#pragma once
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/input/TouchInput.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

// An engine whose input system reads a small bindings text instead of the
// shipped file, so each test states the bindings it relies on.
class InputFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    input = engine->AddSystem<InputSystem>(false);
  }
  void Bind(const std::string& text) {
    BindingsLoadResult r = input->LoadBindingsText(text, "test.json");
    ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
  }
  // Button state of this frame as "held/down/up" letters, e.g. "HD-".
  std::string ButtonState(const std::string& name) {
    return std::string(TouchInput::GetButton(name) ? "H" : "-") + (TouchInput::GetButtonDown(name) ? "D" : "-") +
           (TouchInput::GetButtonUp(name) ? "U" : "-");
  }

  // Public so that tables of feed functions can reach it.
 public:
  InputSystem* input = nullptr;
};

}  // namespace sniper::test
