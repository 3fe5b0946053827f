#include "platform/physics/RayTree.h"

#include <algorithm>
#include <cmath>

namespace sniper {

namespace {
constexpr int kLeafSize = 1;
}

void RayTree::Build(const btCollisionObjectArray& objects) {
  all_.clear();
  prims_.clear();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p || !p->m_collisionFilterGroup) continue;  // never hit by a ray
    // A box with an infinite or NaN corner is no place a ray can reach, and
    // it would poison the bins and the ordering of the build below.
    const btVector3 span = p->m_aabbMax - p->m_aabbMin, sum = p->m_aabbMax + p->m_aabbMin;
    if (!std::isfinite(span.x()) || !std::isfinite(span.y()) || !std::isfinite(span.z()) ||
        !std::isfinite(sum.x()) || !std::isfinite(sum.y()) || !std::isfinite(sum.z()))
      continue;
    all_.push_back(Item{o, p->m_collisionFilterGroup,
                        (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0});
    const btVector3 c = (p->m_aabbMin + p->m_aabbMax) * 0.5f;
    const btVector3& mn = p->m_aabbMin;
    const btVector3& mx = p->m_aabbMax;
    prims_.push_back(Prim{{c.x(), c.y(), c.z()},
                          {mn.x(), mn.y(), mn.z()},
                          {mx.x(), mx.y(), mx.z()},
                          static_cast<int>(all_.size() - 1),
                          0});
  }
  nodes_.clear();
  parent_.clear();
  items_.clear();
  leafOf_.clear();
  refits_ = 0;
  if (all_.empty()) return;
  nodes_.reserve(2 * all_.size());
  parent_.reserve(2 * all_.size());
  nodes_.emplace_back();
  parent_.push_back(-1);
  BuildNode(0, 0, static_cast<int>(all_.size()), 0);
  items_.reserve(all_.size());
  for (const Prim& p : prims_) items_.push_back(all_[static_cast<size_t>(p.item)]);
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
  // bins of the centres along their longest spread. The items sit in one
  // array, partitioned in place, and min/max never branch: a build runs on
  // every query after objects joined or left the world.
  Prim* prims = prims_.data();
  float lx = prims[begin].c[0], ly = prims[begin].c[1], lz = prims[begin].c[2];
  float hx = lx, hy = ly, hz = lz;
  for (int i = begin; i < end; ++i) {
    const float* c = prims[i].c;
    lx = std::min(lx, c[0]);
    ly = std::min(ly, c[1]);
    lz = std::min(lz, c[2]);
    hx = std::max(hx, c[0]);
    hy = std::max(hy, c[1]);
    hz = std::max(hz, c[2]);
  }
  const float lo[3] = {lx, ly, lz}, hi[3] = {hx, hy, hz};
  const int axis = btVector3(hx - lx, hy - ly, hz - lz).maxAxis();
  const float extent = hi[axis] - lo[axis];
  int mid = begin + count / 2;
  bool split = false;
  if (count == 2) {
    // What the bins below come to for two items, without them (a third of
    // all nodes): the one nearer the low end goes left.
    if (prims[begin + 1].c[axis] < prims[begin].c[axis]) std::swap(prims[begin], prims[begin + 1]);
    split = true;
  } else if (extent > 1e-6f) {
    constexpr int kBins = 12;
    struct Bin {
      int n = 0;
      float mn[3] = {BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
      float mx[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    } bins[kBins];
    const float start = lo[axis];
    for (int i = begin; i < end; ++i) {
      Prim& p = prims[i];
      // Clamped before the conversion, NaN to the first bin: centres far
      // apart make an infinite extent.
      const float at = (p.c[axis] - start) / extent * kBins;
      p.bin = !(at > 0.0f) ? 0 : at >= static_cast<float>(kBins - 1) ? kBins - 1 : static_cast<int>(at);
    }
    for (int i = begin; i < end; ++i) {
      const Prim& p = prims[i];
      Bin& bin = bins[p.bin];
      ++bin.n;
      bin.mn[0] = std::min(bin.mn[0], p.mn[0]);
      bin.mn[1] = std::min(bin.mn[1], p.mn[1]);
      bin.mn[2] = std::min(bin.mn[2], p.mn[2]);
      bin.mx[0] = std::max(bin.mx[0], p.mx[0]);
      bin.mx[1] = std::max(bin.mx[1], p.mx[1]);
      bin.mx[2] = std::max(bin.mx[2], p.mx[2]);
    }
    auto area = [](const float* mn, const float* mx) {
      float dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
      return dx * dy + dy * dz + dz * dx;
    };
    float rightCost[kBins] = {};
    {
      float mn[3] = {BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
      float mx[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
      int n = 0;
      for (int b = kBins - 1; b > 0; --b) {
        n += bins[b].n;
        if (bins[b].n) {
          mn[0] = std::min(mn[0], bins[b].mn[0]);
          mn[1] = std::min(mn[1], bins[b].mn[1]);
          mn[2] = std::min(mn[2], bins[b].mn[2]);
          mx[0] = std::max(mx[0], bins[b].mx[0]);
          mx[1] = std::max(mx[1], bins[b].mx[1]);
          mx[2] = std::max(mx[2], bins[b].mx[2]);
        }
        rightCost[b] = n ? area(mn, mx) * static_cast<float>(n) : 0.0f;
      }
    }
    float mn[3] = {BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    float mx[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    int n = 0, bestBin = -1;
    float bestCost = BT_LARGE_FLOAT;
    for (int b = 0; b < kBins - 1; ++b) {
      n += bins[b].n;
      if (bins[b].n) {
        mn[0] = std::min(mn[0], bins[b].mn[0]);
        mn[1] = std::min(mn[1], bins[b].mn[1]);
        mn[2] = std::min(mn[2], bins[b].mn[2]);
        mx[0] = std::max(mx[0], bins[b].mx[0]);
        mx[1] = std::max(mx[1], bins[b].mx[1]);
        mx[2] = std::max(mx[2], bins[b].mx[2]);
      }
      if (n == 0 || n == count) continue;
      float cost = area(mn, mx) * static_cast<float>(n) + rightCost[b + 1];
      if (cost < bestCost) {
        bestCost = cost;
        bestBin = b;
      }
    }
    if (bestBin >= 0) {
      Prim* it = std::partition(prims + begin, prims + end, [bestBin](const Prim& p) { return p.bin <= bestBin; });
      mid = static_cast<int>(it - prims);
      split = mid > begin && mid < end;
    }
  }
  if (!split) {
    mid = begin + count / 2;
    std::nth_element(prims + begin, prims + mid, prims + end,
                     [axis](const Prim& x, const Prim& y) { return x.c[axis] < y.c[axis]; });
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

// Recomputes one box and tells whether it changed. An inner node reads its children's stored
// boxes, so those must be fitted first.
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

// movedItems holds positions in items_. Of 100 items, 12 moved ones walk up one by one, while 13
// take the full pass. Repeats are harmless: the second walk stops at its leaf.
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
    // When two siblings moved, the first walk fits their parent with the other's old box; the
    // second finds its own leaf changed and fits the parent again. The root's parent is -1, which
    // ends a walk.
    for (int node = leafOf_[static_cast<size_t>(item)]; node >= 0 && FitNode(nodes_[static_cast<size_t>(node)]);)
      node = parent_[static_cast<size_t>(node)];
  }
}

}  // namespace sniper
