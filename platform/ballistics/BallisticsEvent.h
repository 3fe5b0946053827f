#pragma once
// A list of handlers for one ballistics event. Each subscription names the
// object that owns it; handlers of destroyed owners are skipped, so a
// component that forgets to unsubscribe never gets called after it is gone.
// Handlers may subscribe or unsubscribe while the event is being raised: the
// raise works on a copy of the list.
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace sniper {

template <typename... Args>
class BallisticsEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the subscription id for Remove.
  int Add(Object* owner, Handler handler) {
    const int id = ++lastId_;
    entries_.push_back(Entry{id, owner ? owner->id() : ObjectId{}, owner != nullptr, std::move(handler)});
    return id;
  }
  void Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAll() { entries_.clear(); }

  void Invoke(Args... args) {
    std::vector<Entry> copy = entries_;
    for (Entry& e : copy) {
      if (!Subscribed(e.id)) continue;  // removed by an earlier handler
      if (e.hasOwner && !ObjectTable::Lookup(e.owner)) continue;
      e.handler(args...);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.hasOwner && !ObjectTable::Lookup(e.owner); });
  }

  // Live subscriptions (owners that still exist).
  int Count() const {
    int n = 0;
    for (const Entry& e : entries_)
      if (!e.hasOwner || ObjectTable::Lookup(e.owner)) ++n;
    return n;
  }

 private:
  struct Entry {
    int id;
    ObjectId owner;
    bool hasOwner;
    Handler handler;
  };
  bool Subscribed(int id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> entries_;
  int lastId_ = 0;
};

}  // namespace sniper
