// Finding components by type: the remembered casts must give what
// dynamic_cast gives, including the pointer offset of a second base.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sniper::test
