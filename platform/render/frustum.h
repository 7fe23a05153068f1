#pragma once
#include "platform/core/math.h"
#include "platform/render/bounds.h"

// The six planes of what a view-projection matrix sees (GL clip space, -w..w on every axis),
// normals pointing inward. A box is culled only when it lies wholly outside one plane, so a
// box near a corner may pass: it is drawn and clipped, never wrongly dropped.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProj);
  bool Intersects(const Bounds& box) const;

 private:
  Vec4 planes_[6];
};
