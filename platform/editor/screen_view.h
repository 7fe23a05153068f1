#pragma once
#include "platform/core/math.h"

class Camera;

// The tools' screen (Dear ImGui's points, origin top left) and the camera's (pixels, origin
// bottom left) for one frame: where a point of the world shows and which ray a point casts.
struct ScreenView {
  const Camera* camera = nullptr;
  Vec2 display{1, 1};  // the tools' screen size
  Vec2 pixels{1, 1};   // the camera's screen size

  Vec2 ToPixels(Vec2 p) const { return Vec2(p.x * pixels.x / display.x, pixels.y - p.y * pixels.y / display.y); }
  // False when the point is behind the camera.
  bool Project(Vec3 world, Vec2& out) const;
  void Ray(Vec2 p, Vec3& origin, Vec3& dir) const;
};
