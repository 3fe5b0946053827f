#pragma once
// Builds animators from inline controller text and steps them by hand.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

class AnimatorFixture : public EngineFixture {
 protected:
  static std::shared_ptr<AnimatorController> Controller(const std::string& json) {
    std::string error;
    auto c = AnimatorController::FromText(json, "anim/test.json", error);
    EXPECT_NE(c, nullptr) << error;
    return c;
  }
  Animator* Rig(const std::string& json, GameObject* go = nullptr) {
    if (!go) go = Make("Rig");
    auto* a = go->AddComponent<Animator>();
    a->runtimeAnimatorController = Controller(json);
    return a;
  }
  static std::string State(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
  // Steps `n` times by `dt`, returning the states passed through (repeats folded).
  static std::vector<std::string> Run(Animator* a, int n, float dt) {
    std::vector<std::string> seen{State(a)};
    for (int i = 0; i < n; ++i) {
      a->Update(dt);
      if (State(a) != seen.back()) seen.push_back(State(a));
    }
    return seen;
  }
};

}  // namespace sniper::test
