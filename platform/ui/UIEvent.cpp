/*
 * Turns events described in scene files into method calls on live objects. The reflected call list
 * is read through the field type built here, and each firing looks up the target, component and
 * method again by name. The written argument, or else the event's own value, is then fitted to the
 * method's parameter. A call that cannot be resolved is logged under the owner's label and
 * skipped, so the rest of the list still runs. Run-time listeners come after the persistent calls,
 * each inside a guard that turns an exception into a log line.
 */
#include "platform/ui/UIEvent.h"

#include "platform/core/Reflection.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sniper {

// These names are the keys scene files use for a call, so renaming one stops existing scenes from
// filling that field.
void UICall::ReflectStruct(TypeBuilder<UICall>& t) {
  t.Field("target", &UICall::target)
      .Field("component", &UICall::component)
      .Field("method", &UICall::method)
      .Field("argument", &UICall::argument);
}
SNIPER_STRUCT(UICall, "UICall")

const FieldType* UIEventFieldType(std::vector<UICall>* (*calls)(void* event)) {
  // Reading and writing are left to the plain list type; `calls` only finds the list inside the
  // event, so one implementation serves every event class.
  const FieldType* list = FieldTraits<std::vector<UICall>>::Get();
  return new FieldType{  // lives as long as the type registry
      "UIEvent",
      [list, calls](void* dst, const Json& j, LoadContext& ctx, const std::string& ptr) {
        return list->read(calls(dst), j, ctx, ptr);
      },
      [list, calls](const void* src) { return list->write(calls(const_cast<void*>(src))); }};
}

// The name is kept as a pointer, not copied, so it must outlive the event; a string literal does.
// The owner is held by reference, so a destroyed owner is noticed in OwnerLabel.
void UIEventBase::SetOwner(const Behaviour* owner, const char* eventName) {
  owner_ = const_cast<Behaviour*>(owner);
  eventName_ = eventName;
}

// For a Button at Canvas/Play this gives 'Canvas/Play' Button.onClick; once the owner is gone,
// just the event name.
std::string UIEventBase::OwnerLabel() const {
  Behaviour* b = owner_.Get();
  if (!b) return eventName_;
  return "'" + b->gameObject()->Path() + "' " + b->TypeName() + "." + eventName_;
}

void UIEventBase::Guarded(const std::string& label, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(label + ": a listener failed: " + e.what());
  } catch (...) {
    Log::Error(label + ": a listener failed");
  }
}

namespace {

// Converts a scene-file argument to the method's parameter; false if it does not read as one.
bool ParseArgument(const std::string& text, ArgKind kind, Json& out) {
  // strtol and strtof set errno on overflow but never clear it, so an old ERANGE would reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  switch (kind) {
    case ArgKind::Int: {
      long v = std::strtol(text.c_str(), &end, 10);
      // Refuses text with no digits, text with anything left over ("12x") and values outside int.
      // The explicit limits matter where long is wider than int: "3000000000" fits a 64-bit long
      // but is still refused.
      if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
      out = static_cast<int>(v);
      return true;
    }
    case ArgKind::Float: {
      float v = std::strtof(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
      out = v;
      return true;
    }
    case ArgKind::Bool:
      // The match is exact and case-sensitive: "True" or "yes" is refused, and the call is then
      // logged and skipped.
      if (text == "true" || text == "1") out = true;
      else if (text == "false" || text == "0") out = false;
      else return false;
      return true;
    case ArgKind::String:
    case ArgKind::Object:
      out = text;
      return true;
    case ArgKind::None:
      out = nullptr;
      return true;
  }
  return false;
}

const char* KindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
  }
  return "an unknown";
}

}  // namespace

void UIEventBase::InvokePersistent(const Json* value, ArgKind valueKind) const {
  // A copy: a call may reload the scene or rewrite the list.
  std::vector<UICall> calls = persistentCalls;
  for (size_t i = 0; i < calls.size(); ++i) {
    const UICall& call = calls[i];
    auto fail = [&](const std::string& why) {
      Log::Error(Str(OwnerLabel(), ": call ", i, " (", call.component.empty() ? "" : call.component + ".", call.method,
                     "): ", why));
    };
    // Resolved when its turn comes, so a target destroyed by an earlier call in the same list is
    // reported here as missing.
    GameObject* go = call.target.Get();
    if (!go) {
      fail("the target object is missing");
      continue;
    }
    if (call.component == "GameObject") {
      // The one call on the object itself: shown ("true") or hidden ("false").
      if (call.method != "SetActive" || (call.argument != "true" && call.argument != "false")) {
        fail("a GameObject takes only SetActive with \"true\" or \"false\"");
        continue;
      }
      go->SetActive(call.argument == "true");
      continue;
    }
    Behaviour* comp = nullptr;
    const MethodInfo* m = nullptr;
    if (!call.component.empty()) {
      comp = go->GetComponent(call.component);
      if (!comp) {
        fail("'" + go->Path() + "' has no component " + call.component);
        continue;
      }
      const TypeInfo* info = comp->typeInfo();
      m = info ? info->FindMethod(call.method) : nullptr;
    } else {
      // Without a component name, the first component in object order whose type has the method
      // wins; those without type info are passed over.
      for (Behaviour* c = go->firstComponent(); c && !m; c = GameObject::NextComponent(c)) {
        const TypeInfo* info = c->typeInfo();
        if (info && (m = info->FindMethod(call.method))) comp = c;
      }
    }
    if (!m) {
      fail("no method of that name on '" + go->Path() + "'");
      continue;
    }
    // Stays null when there is no written argument and the event's value does not fit; the method
    // is still called.
    Json arg;
    if (m->arg != ArgKind::None) {
      if (!call.argument.empty()) {
        if (!ParseArgument(call.argument, m->arg, arg)) {
          fail(Str("argument '", call.argument, "' is not ", KindName(m->arg)));
          continue;
        }
      } else if (value && valueKind == m->arg) {
        arg = *value;
      } else if (value && valueKind == ArgKind::Float && m->arg == ArgKind::Int) {
        // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
        arg = static_cast<int>(value->get<float>());  // whole-number sliders feed int methods
      }
    }
    CallMethod(comp, m->name, m->arg == ArgKind::None ? nullptr : &arg);
  }
}

void UIEventBase::InvokePersistentWith(bool value) const {
  Json j(value);
  InvokePersistent(&j, ArgKind::Bool);
}

void UIEventBase::InvokePersistentWith(float value) const {
  Json j(value);
  InvokePersistent(&j, ArgKind::Float);
}

void UIEventBase::InvokePersistentWith(Vec2 value) const {
  // Passed with kind None, which no method parameter can match, so a method with a parameter never
  // receives the vector itself.
  Json j = Json::array({value.x, value.y});
  InvokePersistent(&j, ArgKind::None);
}

// Ids start at 1 and only go up, so the id of a removed listener is not given to a later one of
// this event.
int UIEvent::AddListener(Listener fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void UIEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void UIEvent::Invoke() const {
  InvokePersistent(nullptr, ArgKind::None);
  // Taken after the persistent calls, so a listener they add already runs this time. One added or
  // removed by a listener takes effect from the next Invoke.
  auto copy = listeners_;
  std::string label;
  for (auto& [id, fn] : copy) {
    if (!fn) continue;
    // Built once, and only if there is a listener to run, since it puts together the owner's whole
    // path.
    if (label.empty()) label = OwnerLabel();
    Guarded(label, fn);
  }
}

}  // namespace sniper
