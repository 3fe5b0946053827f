// The ray tree over boxes that no scene should hold but a runaway object can:
// infinite and NaN corners are left out, and the build stays in its bins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/physics/RayTree.h"

namespace sniper {
namespace {

struct Boxes {
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;
  btCollisionObjectArray array;
  void Add(btVector3 mn, btVector3 mx) {
    objects.push_back(std::make_unique<btCollisionObject>());
    proxies.push_back(std::make_unique<btBroadphaseProxy>(mn, mx, objects.back().get(), 1, -1));
    objects.back()->setBroadphaseHandle(proxies.back().get());
    array.push_back(objects.back().get());
  }
};

TEST(RayTreeTest, BoxesWithNonFiniteCornersAreLeftOutOfTheBuild) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  Boxes b;
  for (int i = 0; i < 20; ++i) b.Add(btVector3(i, 0, 0), btVector3(i + 1.0f, 1, 1));
  const std::vector<std::pair<btVector3, btVector3>> bad = {
      {btVector3(inf, 0, 0), btVector3(inf, 1, 1)},     // a position of 1e39 in a scene
      {btVector3(nan, 0, 0), btVector3(nan, 1, 1)},
      {btVector3(-inf, 0, 0), btVector3(3, 1, 1)},
      {btVector3(big, 0, 0), btVector3(big, 1, 1)},     // its centre overflows
  };
  for (auto& [mn, mx] : bad) b.Add(mn, mx);
  // Finite, as far apart as the boxes of floats go.
  b.Add(btVector3(-big / 2, 0, 0), btVector3(-big / 2 + 1, 1, 1));
  b.Add(btVector3(big / 2, 0, 0), btVector3(big / 2 + 1, 1, 1));
  RayTree tree;
  tree.Build(b.array);
  ASSERT_EQ(tree.items().size(), 22u);
  for (const RayTree::Item& item : tree.items()) {
    const btBroadphaseProxy* p = item.object->getBroadphaseHandle();
    EXPECT_TRUE(std::isfinite(p->m_aabbMin.x()) && std::isfinite(p->m_aabbMax.x()));
  }
  // Every kept item sits in exactly one leaf.
  std::vector<int> seen(tree.items().size(), 0);
  for (const RayTree::Node& n : tree.nodes())
    for (int k = 0; k < n.count; ++k) ++seen[static_cast<size_t>(n.first + k)];
  for (int s : seen) EXPECT_EQ(s, 1);
}

}  // namespace
}  // namespace sniper
