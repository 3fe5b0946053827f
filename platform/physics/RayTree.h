#pragma once
#include <btBulletCollisionCommon.h>

#include <utility>
#include <vector>

namespace sniper {

// A compact tree over every object in the world, for rays only: nodes sit in
// one array, two siblings side by side, so a walk stays in a few cache lines
// where Bullet's trees chase a pointer per node. Rebuilt when objects join or
// leave the world, refitted to their current boxes when something moved:
// all at once, or from the moved items up.
class RayTree {
 public:
  struct Node {
    float mn[3];
    int first;  // internal: index of the first of two children; leaf: first item
    float mx[3];
    int count;  // 0 for internal nodes
  };
  struct Item {
    const btCollisionObject* object;
    int group;     // layer bits, as on its broadphase proxy
    bool trigger;  // reports no contact response
  };

  void Build(const btCollisionObjectArray& objects);
  void Refit();
  // The same boxes as Refit when only these items' objects moved (repeats allowed).
  void Refit(const std::vector<int>& movedItems);
  bool empty() const { return nodes_.empty(); }
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<Item>& items() const { return items_; }
  int refitsSinceBuild() const { return refits_; }

 private:
  void BuildNode(int node, int begin, int end, int depth);
  // Sets a node's box from its items or children; false when it was that already.
  bool FitNode(Node& n);
  std::vector<Node> nodes_;
  std::vector<int> parent_;  // of each node; -1 for the root
  std::vector<int> leafOf_;  // the leaf holding each item
  std::vector<Item> items_;
  // An item while the tree is built: its box and centre, where it came from
  // and the bin the current split put it in.
  struct Prim {
    float c[3];
    float mn[3];
    float mx[3];
    int item;
    int bin;
  };
  std::vector<Item> all_;
  std::vector<Prim> prims_;
  int refits_ = 0;
};

}  // namespace sniper
