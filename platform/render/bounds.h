#pragma once
#include "platform/core/math.h"

// An axis-aligned box by centre and half extents.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
  // The world box around this local box under a transform.
  Bounds Transformed(const Mat4& m) const;
};
