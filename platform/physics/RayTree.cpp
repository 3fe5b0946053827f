#include "platform/physics/RayTree.h"

#include <algorithm>

namespace sniper {

namespace {
constexpr int kLeafSize = 1;
}

void RayTree::Build(const btCollisionObjectArray& objects) {
  std::vector<Item> all;
  centres_.clear();
  boxes_.clear();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p || !p->m_collisionFilterGroup) continue;  // never hit by a ray
    all.push_back(Item{o, p->m_collisionFilterGroup,
                       (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0});
    centres_.push_back((p->m_aabbMin + p->m_aabbMax) * 0.5f);
    boxes_.emplace_back(p->m_aabbMin, p->m_aabbMax);
  }
  nodes_.clear();
  parent_.clear();
  items_.clear();
  leafOf_.clear();
  refits_ = 0;
  if (all.empty()) return;
  order_.resize(all.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  nodes_.reserve(2 * all.size());
  parent_.reserve(2 * all.size());
  nodes_.emplace_back();
  parent_.push_back(-1);
  BuildNode(0, 0, static_cast<int>(all.size()), 0);
  items_.reserve(all.size());
  for (int i : order_) items_.push_back(all[static_cast<size_t>(i)]);
  leafOf_.resize(items_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    for (int k = 0; k < n.count; ++k) leafOf_[static_cast<size_t>(n.first + k)] = static_cast<int>(i);
  }
  Refit();
  refits_ = 0;
}

void RayTree::BuildNode(int node, int begin, int end, int depth) {
  int count = end - begin;
  if (count <= kLeafSize || depth > 60) {
    nodes_[static_cast<size_t>(node)].first = begin;
    nodes_[static_cast<size_t>(node)].count = count;
    return;
  }
  // Split where the surface-area heuristic says a ray pays least, over a few
  // bins of the centres along their longest spread.
  btVector3 lo = centres_[static_cast<size_t>(order_[static_cast<size_t>(begin)])], hi = lo;
  for (int i = begin; i < end; ++i) {
    lo.setMin(centres_[static_cast<size_t>(order_[static_cast<size_t>(i)])]);
    hi.setMax(centres_[static_cast<size_t>(order_[static_cast<size_t>(i)])]);
  }
  int axis = (hi - lo).maxAxis();
  float extent = hi[axis] - lo[axis];
  int mid = begin + count / 2;
  bool split = false;
  if (extent > 1e-6f) {
    constexpr int kBins = 12;
    struct Bin {
      int n = 0;
      btVector3 mn{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT}, mx{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    } bins[kBins];
    auto binOf = [&](int item) {
      int b = static_cast<int>((centres_[static_cast<size_t>(item)][axis] - lo[axis]) / extent * kBins);
      return std::min(b, kBins - 1);
    };
    for (int i = begin; i < end; ++i) {
      int item = order_[static_cast<size_t>(i)];
      Bin& b = bins[binOf(item)];
      ++b.n;
      b.mn.setMin(boxes_[static_cast<size_t>(item)].first);
      b.mx.setMax(boxes_[static_cast<size_t>(item)].second);
    }
    auto area = [](const btVector3& mn, const btVector3& mx) {
      btVector3 d = mx - mn;
      return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
    };
    float rightCost[kBins] = {};
    {
      btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
      int n = 0;
      for (int b = kBins - 1; b > 0; --b) {
        n += bins[b].n;
        if (bins[b].n) {
          mn.setMin(bins[b].mn);
          mx.setMax(bins[b].mx);
        }
        rightCost[b] = n ? area(mn, mx) * static_cast<float>(n) : 0.0f;
      }
    }
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    int n = 0, bestBin = -1;
    float bestCost = BT_LARGE_FLOAT;
    for (int b = 0; b < kBins - 1; ++b) {
      n += bins[b].n;
      if (bins[b].n) {
        mn.setMin(bins[b].mn);
        mx.setMax(bins[b].mx);
      }
      if (n == 0 || n == count) continue;
      float cost = area(mn, mx) * static_cast<float>(n) + rightCost[b + 1];
      if (cost < bestCost) {
        bestCost = cost;
        bestBin = b;
      }
    }
    if (bestBin >= 0) {
      auto it = std::partition(order_.begin() + begin, order_.begin() + end,
                               [&](int item) { return binOf(item) <= bestBin; });
      mid = static_cast<int>(it - order_.begin());
      split = mid > begin && mid < end;
    }
  }
  if (!split) {
    mid = begin + count / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end, [&](int x, int y) {
      return centres_[static_cast<size_t>(x)][axis] < centres_[static_cast<size_t>(y)][axis];
    });
  }
  int left = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  parent_.push_back(node);
  parent_.push_back(node);
  nodes_[static_cast<size_t>(node)].first = left;
  nodes_[static_cast<size_t>(node)].count = 0;
  BuildNode(left, begin, mid, depth + 1);
  BuildNode(left + 1, mid, end, depth + 1);
}

bool RayTree::FitNode(Node& n) {
  btVector3 mn, mx;
  if (n.count) {
    const btBroadphaseProxy* p = items_[static_cast<size_t>(n.first)].object->getBroadphaseHandle();
    mn = p->m_aabbMin;
    mx = p->m_aabbMax;
    for (int k = 1; k < n.count; ++k) {
      p = items_[static_cast<size_t>(n.first + k)].object->getBroadphaseHandle();
      mn.setMin(p->m_aabbMin);
      mx.setMax(p->m_aabbMax);
    }
  } else {
    const Node& a = nodes_[static_cast<size_t>(n.first)];
    const Node& b = nodes_[static_cast<size_t>(n.first + 1)];
    mn = btVector3(std::min(a.mn[0], b.mn[0]), std::min(a.mn[1], b.mn[1]), std::min(a.mn[2], b.mn[2]));
    mx = btVector3(std::max(a.mx[0], b.mx[0]), std::max(a.mx[1], b.mx[1]), std::max(a.mx[2], b.mx[2]));
  }
  bool same = true;
  for (int k = 0; k < 3; ++k) {
    same = same && n.mn[k] == mn[k] && n.mx[k] == mx[k];
    n.mn[k] = mn[k];
    n.mx[k] = mx[k];
  }
  return !same;
}

void RayTree::Refit() {
  ++refits_;
  // Children always follow their parent in the array.
  for (size_t i = nodes_.size(); i-- > 0;) FitNode(nodes_[i]);
}

void RayTree::Refit(const std::vector<int>& movedItems) {
  // Walking up from many leaves costs more than one pass over the array.
  if (movedItems.size() * 8 > items_.size()) {
    Refit();
    return;
  }
  ++refits_;
  // A node whose box comes out as it was leaves its parent as it was; any
  // other moved item below that parent walks up past it by itself.
  for (int item : movedItems) {
    for (int node = leafOf_[static_cast<size_t>(item)]; node >= 0 && FitNode(nodes_[static_cast<size_t>(node)]);)
      node = parent_[static_cast<size_t>(node)];
  }
}

}  // namespace sniper
