/*
 * Makes the order of engine callbacks testable: each hook appends the component's label and its
 * own name to one list, so calls on several recorders with different labels read as a single
 * sequence, such as "a.Awake" then "b.Awake".
 */
#pragma once
// Test components that write every hook they receive into a shared journal.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper::test {

// Being a static in an inline function, the list is one for the whole test program. Nothing here
// empties it, so a test must clear what earlier ones left.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  int updates = 0;
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void Update() override {
    ++updates;
    Journal().push_back(label + ".Update");
  }
  void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
  void Ping() { Journal().push_back(label + ".Ping"); }
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label).Method("Ping", &Recorder::Ping);
  }
};

}  // namespace sniper::test
