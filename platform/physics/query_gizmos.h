#pragma once
#include <array>
#include <cstddef>

#include "platform/core/math.h"

class Gizmos;

// The casts of the current frame, kept so that gizmos can show what the game asked of physics
// (a runner's aim, an iron's probe). A fixed number of the frame's first casts are kept: no
// allocation, a few stores per cast.
class QueryGizmos {
 public:
  void NewFrame() { count_ = 0; }
  // radius 0 for a ray; hitDistance < 0 when nothing was hit.
  void Record(Vec3 origin, Vec3 direction, float radius, float maxDistance, float hitDistance) {
    if (count_ < casts_.size()) casts_[count_++] = {origin, direction, radius, maxDistance, hitDistance};
  }
  void Draw(Gizmos& g) const;
  size_t Count() const { return count_; }

 private:
  struct Cast {
    Vec3 origin, direction;
    float radius, maxDistance, hitDistance;
  };
  std::array<Cast, 64> casts_{};
  size_t count_ = 0;
};
