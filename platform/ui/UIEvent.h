#pragma once
// Events of UI controls (a click, a new slider value). Two kinds of listeners:
//   - persistent calls from scene files, each naming a target object, a
//     component type on it, a method registered through reflection and an
//     optional argument:  "onClick": [{"target": "Canvas/Menu",
//     "component": "MainMenu", "method": "ShowShop", "argument": ""}]
//   - run-time listeners added in code with AddListener.
// Invoke runs the persistent calls first, then the run-time ones, each in the
// order added. RemoveAllListeners removes the run-time listeners only; the
// persistent calls belong to the scene (clear `persistentCalls` to drop them).
//
// Argument rule for persistent calls: a method without a parameter is called
// as is; a non-empty `argument` is converted to the method's parameter type;
// an empty one passes the event's own value when the types fit (a slider's
// float to a float or int method, a toggle's bool to a bool method), else the
// type's zero value. The component "GameObject" with the method "SetActive"
// and the argument "true" or "false" shows or hides the target object
// itself. A call that cannot be made is logged and skipped; a
// failing listener is logged and the others still run.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

struct UICall {
  Ref<GameObject> target;
  std::string component;  // registered type name; empty: the first component with that method
  std::string method;
  std::string argument;

  static void ReflectStruct(TypeBuilder<UICall>& t);
};

class UIEventBase {
 public:
  std::vector<UICall> persistentCalls;

  // Names the owner in log lines ("Canvas/Play Button.onClick").
  void SetOwner(const Behaviour* owner, const char* eventName);
  int persistentCount() const { return static_cast<int>(persistentCalls.size()); }

 protected:
  // value: the event's own argument (null for a plain event).
  void InvokePersistent(const Json* value, ArgKind valueKind) const;
  // The same with the event's own value.
  void InvokePersistentWith(bool value) const;
  void InvokePersistentWith(float value) const;
  void InvokePersistentWith(Vec2 value) const;
  std::string OwnerLabel() const;
  static void Guarded(const std::string& label, const std::function<void()>& fn);

  Ref<Behaviour> owner_;
  const char* eventName_ = "event";
};

class UIEvent : public UIEventBase {
 public:
  using Listener = std::function<void()>;
  // Returns an id for RemoveListener.
  int AddListener(Listener fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke() const;

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

template <typename T>
class UIEventOf : public UIEventBase {
 public:
  using Listener = std::function<void(T)>;
  int AddListener(Listener fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(T value) const {
    InvokePersistentWith(value);
    // A copy: a listener may add or remove listeners.
    auto copy = listeners_;
    std::string label;
    for (auto& listener : copy) {
      const Listener& fn = listener.second;
      if (!fn) continue;
      if (label.empty()) label = OwnerLabel();
      Guarded(label, [&] { fn(value); });
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

using UIEventFloat = UIEventOf<float>;
using UIEventBool = UIEventOf<bool>;
using UIEventVec2 = UIEventOf<Vec2>;

// Scene files write an event as the array of its persistent calls.
const FieldType* UIEventFieldType(std::vector<UICall>* (*calls)(void* event));
template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_base_of_v<UIEventBase, T>>> {
  static const FieldType* Get() {
    static const FieldType* type =
        UIEventFieldType([](void* e) { return &static_cast<UIEventBase*>(static_cast<T*>(e))->persistentCalls; });
    return type;
  }
};

}  // namespace sniper
