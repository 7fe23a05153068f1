#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

class SceneObject;

// Objects made at load for clones to take in play, so that cloning in steady play allocates
// nothing. Each copy is one object with its components (no children), made from an authored
// object, its origin; a clone of that object, or of any clone of it, takes one. The copies are
// not in the world until taken: no hooks, no creation order, nothing to find.
class SpareCopies {
 public:
  SpareCopies();
  ~SpareCopies();
  SpareCopies(const SpareCopies&) = delete;
  SpareCopies& operator=(const SpareCopies&) = delete;

  void Add(const SceneObject& origin, std::unique_ptr<SceneObject> copy);
  // A copy of origin whose components are of the types that source has, in its order; null
  // when none is left or source has changed its components since. firstMiss is set once, the
  // first time origin's copies are found all taken: the level has too few.
  std::unique_ptr<SceneObject> Take(const SceneObject& origin, const SceneObject& source,
                                    bool& firstMiss);
  size_t Count(const SceneObject& origin) const;
  size_t Total() const { return total_; }

 private:
  struct List {
    std::vector<std::unique_ptr<SceneObject>> copies;
    bool missReported = false;
  };
  std::unordered_map<const SceneObject*, List> byOrigin_;
  size_t total_ = 0;
};
