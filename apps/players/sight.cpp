/*
 * A box counts as seen once its centre or one of its eight corners projects inside the screen,
 * deeper than the near plane and no deeper than the smaller of distance and farClip.
 */
#include "sight.h"

#include "platform/render/camera.h"

bool Sight::Sees(const Camera& camera, const Bounds& box, float distance) {
  const Vec2 screen = camera.PixelSize();
  const float farthest = distance < camera.farClip ? distance : camera.farClip;
  auto sees = [&](Vec3 p) {
    const Vec3 s = camera.WorldToScreenPoint(p);
    return s.z > camera.nearClip && s.z <= farthest && s.x >= 0 && s.y >= 0 && s.x <= screen.x && s.y <= screen.y;
  };
  if (sees(box.center)) return true;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = box.center + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * box.extents;
    if (sees(corner)) return true;
  }
  return false;
}
