#include "platform/render/frustum.h"

#include <cmath>

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix: a clip-space test -w <= x <= w is row3 +- row0 >= 0 (Gribb-Hartmann).
  const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes_[0] = r3 + r0;
  planes_[1] = r3 - r0;
  planes_[2] = r3 + r1;
  planes_[3] = r3 - r1;
  planes_[4] = r3 + r2;
  planes_[5] = r3 - r2;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vec4& p : planes_) {
    // The box's reach toward the plane's normal: its centre's distance plus its projected radius.
    const float reach = std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
    if (p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w + reach < 0) return false;
  }
  return true;
}
