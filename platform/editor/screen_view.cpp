/*
 * Scales by the ratio of the two screen sizes and flips y: with display 800x600 and pixels
 * 1600x1200, camera pixel (400, 300) shows at point (200, 450).
 */
#include "platform/editor/screen_view.h"

#include "platform/render/camera.h"

bool ScreenView::Project(Vec3 world, Vec2& out) const {
  const Vec3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0) return false;
  out = Vec2(s.x * display.x / pixels.x, display.y - s.y * display.y / pixels.y);
  return true;
}

void ScreenView::Ray(Vec2 p, Vec3& origin, Vec3& dir) const { camera->ScreenPointToRay(ToPixels(p), origin, dir); }
