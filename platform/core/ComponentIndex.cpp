#include "platform/core/ComponentIndex.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Behaviour.h"

namespace sniper {

namespace {
// The buckets live as long as the process and are never freed; the map is
// never destroyed either, so they stay reachable to the end (no leak report
// at exit under the sanitizers).
std::unordered_map<const std::type_info*, ComponentIndex::Bucket*>& ByType() {
  static auto* map = new std::unordered_map<const std::type_info*, ComponentIndex::Bucket*>;
  return *map;
}
}  // namespace

ComponentIndex::State& ComponentIndex::Get() {
  static State state;
  return state;
}

ComponentIndex::Bucket* ComponentIndex::BucketFor(const std::type_info& type) {
  auto& map = ByType();
  auto it = map.find(&type);
  if (it != map.end()) return it->second;
  auto* b = new Bucket;
  b->type = &type;
  Get().buckets.push_back(b);
  map.emplace(&type, b);
  return b;
}

void ComponentIndex::Add(Behaviour* c) {
  SNIPER_ASSERT(c->indexSlot_ == Behaviour::kNotIndexed, "a component joins the type index once");
  Bucket* b = BucketFor(typeid(*c));
  if (b->items.empty()) ++Get().refills;
  c->indexSlot_ = static_cast<uint32_t>(b->items.size());
  b->items.push_back(c);
}

void ComponentIndex::Remove(Behaviour* c) {
  if (c->indexSlot_ == Behaviour::kNotIndexed) return;
  Bucket* b = BucketFor(typeid(*c));
  SNIPER_ASSERT(c->indexSlot_ < b->items.size() && b->items[c->indexSlot_] == c, "type index out of step");
  Behaviour* last = b->items.back();
  b->items[c->indexSlot_] = last;
  last->indexSlot_ = c->indexSlot_;
  b->items.pop_back();
  c->indexSlot_ = Behaviour::kNotIndexed;
}

void ComponentIndex::Refresh(Matches& m, bool (*isA)(Behaviour*)) {
  State& s = Get();
  auto classify = [&](uint32_t i) {
    Bucket* b = s.buckets[i];
    if (b->items.empty()) return false;
    if (isA(b->items.front())) m.yes.push_back(b);
    return true;
  };
  // Types seen empty before: asked again now that some bucket was refilled.
  if (m.seenRefills != s.refills)
    m.unknown.erase(std::remove_if(m.unknown.begin(), m.unknown.end(), classify), m.unknown.end());
  for (size_t i = m.seenTypes; i < s.buckets.size(); ++i)
    if (!classify(static_cast<uint32_t>(i))) m.unknown.push_back(static_cast<uint32_t>(i));
  m.seenTypes = s.buckets.size();
  m.seenRefills = s.refills;
}

}  // namespace sniper
