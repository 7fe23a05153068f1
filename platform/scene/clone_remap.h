#pragma once
#include <algorithm>
#include <utility>
#include <vector>

// What a clone maps each source object, node and component to. One table serves every clone
// of a world: clearing keeps its storage, so cloning in steady play does not allocate for it.
class CloneRemap {
 public:
  void Clear() {
    entries_.clear();
    sorted_ = true;
  }
  void Add(const void* from, void* to) {
    sorted_ = sorted_ && (entries_.empty() || entries_.back().first < from);
    entries_.emplace_back(from, to);
  }
  // The counterpart of from inside the cloned subtree, or nullptr for anything outside it.
  void* Find(const void* from) const {
    if (!sorted_) Sort();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                               [](const Entry& e, const void* key) { return e.first < key; });
    return it != entries_.end() && it->first == from ? it->second : nullptr;
  }

 private:
  using Entry = std::pair<const void*, void*>;
  void Sort() const {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    sorted_ = true;
  }
  mutable std::vector<Entry> entries_;
  mutable bool sorted_ = true;
};
