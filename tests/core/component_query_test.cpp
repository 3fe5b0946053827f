// Finding components by type: the remembered casts must give what
// dynamic_cast gives, including the pointer offset of a second base.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

struct Tagged {
  virtual ~Tagged() = default;
  int mark = 7;
};
class Plain : public Behaviour {};
class Derived : public Plain {};
// Behaviour is the second base, so reaching Tagged moves the pointer.
class Mixed : public Tagged, public Behaviour {};

using ComponentQueryTest = EngineFixture;

TEST_F(ComponentQueryTest, CastsByTypeMatchTheRunTimeTypeSystemEveryTime) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Mixed* ma = a->AddComponent<Mixed>();
  Derived* db = b->AddComponent<Derived>();
  Mixed* mb = b->AddComponent<Mixed>();
  mb->mark = 9;
  for (int round = 0; round < 3; ++round) {  // the first round fills the table, later ones read it
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(ma));
    EXPECT_EQ(b->GetComponent<Tagged>(), static_cast<Tagged*>(mb));
    EXPECT_EQ(b->GetComponent<Tagged>()->mark, 9);
    EXPECT_EQ(a->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(b->GetComponent<Plain>(), db);
    EXPECT_EQ(b->GetComponent<Derived>(), db);
    EXPECT_EQ(a->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(b->GetComponents<Behaviour>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Tagged>().size(), 2u);
  }
}

// The walk the type index replaces: every object in registry order, its
// components in order.
template <typename T>
std::vector<T*> WalkAll(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : GameObject::AllObjects()) {
    if (go->isPendingDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (Behaviour* c = go->firstComponent(); c; c = GameObject::NextComponent(c))
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
  }
  return out;
}

template <typename T>
void ExpectSameAsTheWalk(const char* what) {
  SCOPED_TRACE(what);
  for (bool inactive : {false, true}) {
    std::vector<T*> walk = WalkAll<T>(inactive);
    EXPECT_EQ(GameObject::FindObjectsOfType<T>(inactive), walk);
    EXPECT_EQ(GameObject::FindObjectOfType<T>(inactive), walk.empty() ? nullptr : walk.front());
  }
}

// Objects made, hidden, destroyed (the registry fills their place with its
// last object) and components added and removed in a random order: the
// index answers as the walk does after every step, for a base type, a
// concrete type and a second base.
TEST_F(ComponentQueryTest, LookupsByTypeAnswerAsAWalkOfEveryObjectWould) {
  std::mt19937 rng(7);
  std::vector<Ref<GameObject>> made;
  auto pick = [&]() -> GameObject* {
    for (int tries = 0; tries < 8 && !made.empty(); ++tries)
      if (GameObject* go = made[rng() % made.size()].Get()) return go;
    return nullptr;
  };
  for (int step = 0; step < 400; ++step) {
    switch (rng() % 6) {
      case 0:
      case 1: {
        GameObject* go = Make("o");
        for (unsigned n = rng() % 3; n > 0; --n) {
          switch (rng() % 3) {
            case 0: go->AddComponent<Plain>(); break;
            case 1: go->AddComponent<Derived>(); break;
            default: go->AddComponent<Mixed>(); break;
          }
        }
        if (GameObject* parent = pick(); parent && rng() % 3 == 0) go->transform()->SetParent(parent->transform(), false);
        made.emplace_back(go);
        break;
      }
      case 2:
        if (GameObject* go = pick()) go->SetActive(!go->activeSelf());
        break;
      case 3:
        if (GameObject* go = pick()) Object::Destroy(go);  // pending until the frame ends: skipped meanwhile
        break;
      case 4:
        if (GameObject* go = pick(); go && go->firstComponent()) Object::Destroy(go->firstComponent());
        break;
      default: Frames(1); break;
    }
    ExpectSameAsTheWalk<Plain>("Plain");
    ExpectSameAsTheWalk<Derived>("Derived");
    ExpectSameAsTheWalk<Tagged>("Tagged");
    ExpectSameAsTheWalk<Behaviour>("Behaviour");
    if (HasFailure()) FAIL() << "at step " << step;
  }
}

}  // namespace
}  // namespace sniper::test
