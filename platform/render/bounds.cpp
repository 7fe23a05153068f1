#include "platform/render/bounds.h"

#include <cmath>

Bounds Bounds::Transformed(const Mat4& m) const {
  // The box's centre moves with the matrix; its extents along each world axis are the sum of
  // the absolute projections of the local extents (Arvo's method, no corner loop).
  const Vec3 c = Vec3(m * Vec4(center, 1));
  Vec3 e{0, 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}
