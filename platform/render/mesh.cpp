/*
 * Takes a fresh version and refits the bounds to the positions; an empty mesh gets default bounds.
 */
#include "platform/render/mesh.h"

void Mesh::Changed() {
  version_ = NextGpuVersion();
  if (positions.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vec3 lo = positions[0];
  Vec3 hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}
