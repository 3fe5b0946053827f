/*
 * Converts a JSON document into button and axis bindings and gathers every problem it finds as a
 * message with file and JSON pointer. Loading runs from file to text to document, and a failure at
 * one stage returns before the next. Within a well-formed document each entry stands alone: one
 * with an error is dropped while the rest are kept. The caller's bindings are replaced only once
 * the overall structure has passed, so a failed load leaves them as they were.
 */
#include "platform/input/InputBindings.h"

#include "platform/core/DataFile.h"
#include "platform/core/Reflection.h"

#include <fstream>
#include <set>
#include <sstream>

namespace sniper {
namespace {

using Json = nlohmann::json;

// JSON pointer tokens escape '~' and '/' (RFC 6901).
std::string Token(const std::string& s) {
  // Works character by character, so the tilde of an escape is not escaped again: "a/b~" becomes
  // "a~1b~0".
  std::string out;
  for (char c : s) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Collects errors without stopping, so one load reports as many as possible. It keeps references
// to the file name and the result, and both must outlive it.
class Checker {
 public:
  Checker(const std::string& file, BindingsLoadResult& result) : file_(file), result_(result) {}

  void Error(const std::string& ptr, const std::string& what) {
    // An empty pointer means the document itself and is shown as "/".
    result_.errors.push_back(file_ + ": " + (ptr.empty() ? "/" : ptr) + ": " + what);
    ++count_;
  }
  // Compared before and after an entry is read, to tell whether that entry added errors.
  int count() const { return count_; }

  // The entry must already be known to be an object, because the iterator's key() throws for
  // arrays.
  void AllowedFields(const Json& entry, const std::string& ptr, std::initializer_list<const char*> allowed) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known) Error(ptr + "/" + Token(it.key()), "unknown field \"" + it.key() + "\"");
    }
  }

  // Reads an array of names through `lookup`; unknown names are errors.
  template <typename T, typename Lookup>
  void Names(const Json& entry, const char* field, const std::string& ptr, const char* what, Lookup lookup,
             std::vector<T>& out) {
    // An absent field is no error and leaves the default in place; the other field readers do the
    // same.
    if (!entry.contains(field)) return;
    const Json& arr = entry[field];
    std::string p = ptr + "/" + field;
    if (!arr.is_array()) {
      Error(p, std::string("must be an array of ") + what + " names");
      return;
    }
    // A bad element does not end the loop, so each wrong name gets its own message. Good names are
    // still appended, which does no harm because the whole entry is dropped after an error.
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string ip = p + "/" + std::to_string(i);
      if (!arr[i].is_string()) {
        Error(ip, std::string("must be a ") + what + " name");
        continue;
      }
      std::optional<T> v = lookup(arr[i].get<std::string>());
      if (!v) Error(ip, std::string("unknown ") + what + " \"" + arr[i].get<std::string>() + "\"");
      else out.push_back(*v);
    }
  }

  // The upper bound is inclusive, and loOpen decides whether the lower one is. For a range from 0
  // to 1 with loOpen set, 0 is refused and 1 accepted. On an error the target keeps its value.
  void Number(const Json& entry, const char* field, const std::string& ptr, float lo, float hi, bool loOpen,
              float& out) {
    if (!entry.contains(field)) return;
    const Json& v = entry[field];
    std::string p = ptr + "/" + field;
    if (!v.is_number()) {
      Error(p, "must be a number");
      return;
    }
    double d = v.get<double>();
    if ((loOpen ? d <= lo : d < lo) || d > hi) {
      std::ostringstream msg;
      msg << "must be " << (loOpen ? "> " : ">= ") << lo << " and <= " << hi << ", is " << d;
      Error(p, msg.str());
      return;
    }
    out = static_cast<float>(d);
  }

  void Bool(const Json& entry, const char* field, const std::string& ptr, bool& out) {
    if (!entry.contains(field)) return;
    if (!entry[field].is_boolean()) Error(ptr + "/" + field, "must be true or false");
    else out = entry[field].get<bool>();
  }

  // The text itself is ignored; the field exists because JSON has no comment syntax.
  void Comment(const Json& entry, const std::string& ptr) {
    if (entry.contains("comment") && !entry["comment"].is_string()) Error(ptr + "/comment", "must be a string");
  }

 private:
  const std::string& file_;
  BindingsLoadResult& result_;
  int count_ = 0;
};

// Outer limit for values that have no natural maximum.
constexpr float kBig = 1e6f;

void ReadButton(Checker& c, const std::string& name, const Json& e, const std::string& ptr, ButtonBinding& b) {
  b.name = name;
  c.AllowedFields(e, ptr, {"keys", "mouse", "gamepad", "gamepadThreshold", "comment"});
  c.Comment(e, ptr);
  c.Names<KeyCode>(e, "keys", ptr, "key", KeyCodeFromName, b.keys);
  if (e.contains("mouse")) {
    const Json& arr = e["mouse"];
    if (!arr.is_array()) {
      c.Error(ptr + "/mouse", "must be an array of mouse button numbers 0.." + std::to_string(kMouseButtonCount - 1));
    } else {
      for (size_t i = 0; i < arr.size(); ++i) {
        const Json& v = arr[i];
        // The type test must come first, since get throws for a value that is not a number. A
        // fraction such as 1.5 is refused, not rounded.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= kMouseButtonCount)
          c.Error(ptr + "/mouse/" + std::to_string(i),
                  "must be a mouse button number 0.." + std::to_string(kMouseButtonCount - 1));
        else
          b.mouseButtons.push_back(v.get<int>());
      }
    }
  }
  if (e.contains("gamepad")) {
    const Json& arr = e["gamepad"];
    if (!arr.is_array()) {
      c.Error(ptr + "/gamepad", "must be an array of gamepad button or axis names");
    } else {
      for (size_t i = 0; i < arr.size(); ++i) {
        std::string ip = ptr + "/gamepad/" + std::to_string(i);
        if (!arr[i].is_string()) {
          c.Error(ip, "must be a gamepad button or axis name");
          continue;
        }
        std::string n = arr[i].get<std::string>();
        // One JSON list feeds two vectors. Buttons are tried first, so a name known to both
        // lookups would count as a button.
        if (auto button = GamepadButtonFromName(n)) b.gamepadButtons.push_back(*button);
        else if (auto axis = GamepadAxisFromName(n)) b.gamepadAxes.push_back(*axis);
        else c.Error(ip, "unknown gamepad button or axis \"" + n + "\"");
      }
    }
  }
  c.Number(e, "gamepadThreshold", ptr, 0.0f, 1.0f, true, b.gamepadThreshold);
}

void ReadAxis(Checker& c, const std::string& name, const Json& e, const std::string& ptr, AxisBinding& a) {
  a.name = name;
  c.AllowedFields(e, ptr,
                  {"negative", "positive", "gamepadNegative", "gamepadPositive", "gamepadAxis", "mouse", "scale",
                   "deadZone", "invert", "sensitivity", "gravity", "snap", "comment"});
  c.Comment(e, ptr);
  c.Names<KeyCode>(e, "negative", ptr, "key", KeyCodeFromName, a.negativeKeys);
  c.Names<KeyCode>(e, "positive", ptr, "key", KeyCodeFromName, a.positiveKeys);
  c.Names<GamepadButton>(e, "gamepadNegative", ptr, "gamepad button", GamepadButtonFromName, a.negativeButtons);
  c.Names<GamepadButton>(e, "gamepadPositive", ptr, "gamepad button", GamepadButtonFromName, a.positiveButtons);
  if (e.contains("gamepadAxis")) {
    const Json& v = e["gamepadAxis"];
    // A value of the wrong type is treated like an unknown name, and both end in the one message
    // below. That message quotes the value only if it is a string, as get would throw otherwise.
    std::optional<GamepadAxis> axis = v.is_string() ? GamepadAxisFromName(v.get<std::string>()) : std::nullopt;
    if (!axis)
      c.Error(ptr + "/gamepadAxis", "must be one of LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger" +
                                        (v.is_string() ? ", is \"" + v.get<std::string>() + "\"" : std::string()));
    else
      a.gamepadAxis = axis;
  }
  if (e.contains("mouse")) {
    const Json& v = e["mouse"];
    // Anything that is not a string matches none of the three names and ends in the error branch.
    std::string m = v.is_string() ? v.get<std::string>() : "";
    if (m == "X") a.mouse = MouseAxis::X;
    else if (m == "Y") a.mouse = MouseAxis::Y;
    else if (m == "Wheel") a.mouse = MouseAxis::Wheel;
    else c.Error(ptr + "/mouse", "must be \"X\", \"Y\" or \"Wheel\"");
  }
  // Scale may be negative or zero, while sensitivity and gravity must be above zero. The dead zone
  // stops at 0.99, short of the full range.
  c.Number(e, "scale", ptr, -kBig, kBig, false, a.scale);
  c.Number(e, "deadZone", ptr, 0.0f, 0.99f, false, a.deadZone);
  c.Bool(e, "invert", ptr, a.invert);
  c.Number(e, "sensitivity", ptr, 0.0f, kBig, true, a.sensitivity);
  c.Number(e, "gravity", ptr, 0.0f, kBig, true, a.gravity);
  c.Bool(e, "snap", ptr, a.snap);
}

}  // namespace

// Linear search that returns a pointer into the vector, valid until the vector changes. FindAxis
// works the same way.
const ButtonBinding* InputBindings::FindButton(const std::string& name) const {
  for (const ButtonBinding& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

const AxisBinding* InputBindings::FindAxis(const std::string& name) const {
  for (const AxisBinding& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

// Can report errors and still deliver bindings: read says that the structure was usable, not that
// every entry was. Callers who want a faultless file must check errors as well.
BindingsLoadResult ParseBindings(const Json& doc, const std::string& fileName, InputBindings& out) {
  BindingsLoadResult result;
  Checker c(fileName, result);
  if (!doc.is_object()) {
    c.Error("", "must be an object with \"buttons\" and \"axes\"");
    return result;
  }
  c.AllowedFields(doc, "", {"buttons", "axes", "comment"});
  c.Comment(doc, "");
  // Both sections are checked before any entry is read, so a malformed "axes" also prevents the
  // buttons from being taken over.
  for (const char* section : {"buttons", "axes"}) {
    if (doc.contains(section) && !doc[section].is_object()) {
      c.Error(std::string("/") + section, "must be an object of named entries");
      return result;
    }
  }
  result.read = true;

  InputBindings parsed;
  // Shared by both sections. With "Fire" in each, the button is read first and the axis is
  // reported.
  std::set<std::string> names;
  auto readSection = [&](const char* section, auto&& readEntry) {
    // Needed before the lookup, because operator[] on a const document requires the key to exist.
    if (!doc.contains(section)) return;
    for (auto it = doc[section].begin(); it != doc[section].end(); ++it) {
      std::string ptr = std::string("/") + section + "/" + Token(it.key());
      if (it.key().empty()) {
        c.Error(ptr, "a name may not be empty");
        continue;
      }
      if (!it.value().is_object()) {
        c.Error(ptr, "must be an object");
        continue;
      }
      // The name is claimed before the entry is read, so even a button dropped for errors blocks
      // an axis of the same name.
      if (!names.insert(it.key()).second) {
        c.Error(ptr, "\"" + it.key() + "\" is already a button; a name is either a button or an axis");
        continue;
      }
      // If 2 errors stood before the entry and 3 after it, the counts differ and the entry is not
      // stored.
      int before = c.count();
      readEntry(it.key(), it.value(), ptr, before);
    }
  };
  readSection("buttons", [&](const std::string& name, const Json& e, const std::string& ptr, int before) {
    ButtonBinding b;
    ReadButton(c, name, e, ptr, b);
    if (c.count() == before) parsed.buttons.push_back(std::move(b));
  });
  readSection("axes", [&](const std::string& name, const Json& e, const std::string& ptr, int before) {
    AxisBinding a;
    ReadAxis(c, name, e, ptr, a);
    if (c.count() == before) parsed.axes.push_back(std::move(a));
  });
  // Replaces the old bindings as a whole; nothing is merged, and a missing section comes out
  // empty.
  out = std::move(parsed);
  return result;
}

BindingsLoadResult ParseBindingsText(const std::string& text, const std::string& fileName, InputBindings& out) {
  Json doc;
  std::string error;
  // A syntax error yields the parser's single message, and out is not touched.
  if (!DataFile::ParseJson(text, fileName, doc, error)) {
    BindingsLoadResult result;
    result.errors.push_back(error);
    return result;
  }
  return ParseBindings(doc, fileName, out);
}

BindingsLoadResult LoadBindingsFile(const std::string& path, InputBindings& out) {
  std::string text, error;
  if (!DataFile::ReadText(path, text, error)) {
    BindingsLoadResult result;
    result.errors.push_back(error);
    return result;
  }
  // The path also serves as the file name at the start of each message.
  return ParseBindingsText(text, path, out);
}

}  // namespace sniper
