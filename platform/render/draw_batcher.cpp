/*
 * Gathers draws, sorts a list of indices instead of the draws themselves, then copies the
 * instances out in that order, so a batch is just a run of neighbours with equal keys. A pass goes
 * Clear, Add for each draw, then Build; the results stay empty or stale until Build has run.
 */
#include "platform/render/draw_batcher.h"

#include <algorithm>
#include <tuple>

namespace {
auto StateOf(const DrawBatcher::Key& k) {
  return std::tie(k.program, k.mainTexture, k.secondaryTexture, k.transTexture, k.cull, k.mesh, k.indexCount);
}
}  // namespace

void DrawBatcher::Clear() {
  items_.clear();
  added_.clear();
  batches_.clear();
  sorted_.clear();
}

// Fill in the returned instance before the next Add, which may move the list. Both lists grow
// together, so one index serves both.
DrawInstance& DrawBatcher::Add(const Key& key, float depth) {
  items_.push_back({key, depth, static_cast<uint32_t>(items_.size())});
  return added_.emplace_back();
}

void DrawBatcher::Build(bool backToFront) {
  order_.resize(items_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // std::sort with a total order (insertion order breaks ties): deterministic, and unlike
  // std::stable_sort it needs no buffer.
  if (backToFront) {
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const Item &x = items_[a], &y = items_[b];
      return x.depth != y.depth ? x.depth > y.depth : x.order < y.order;
    });
  } else {
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const Item &x = items_[a], &y = items_[b];
      if (!(x.key == y.key)) return StateOf(x.key) < StateOf(y.key);
      return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
  }
  sorted_.clear();
  batches_.clear();
  for (uint32_t i : order_) {
    const Item& item = items_[i];
    // Only the last batch is compared: keys A, A, B, A give three batches, starting at 0, 2 and 3.
    if (batches_.empty() || !(batches_.back().key == item.key))
      batches_.push_back({item.key, static_cast<uint32_t>(sorted_.size()), 0});
    ++batches_.back().count;
    sorted_.push_back(added_[i]);
    // Overwrites whatever the caller put in z; OrderBatchesNearestFirst reads it.
    sorted_.back().params.z = item.depth;
  }
}

void DrawBatcher::OrderBatchesNearestFirst() {
  // Within a batch the nearest instance comes first; first positions are unique, so the order
  // is total.
  std::sort(batches_.begin(), batches_.end(), [&](const Batch& a, const Batch& b) {
    const float da = sorted_[a.first].params.z, db = sorted_[b.first].params.z;
    return da != db ? da < db : a.first < b.first;
  });
}
