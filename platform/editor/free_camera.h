#pragma once
#include "platform/core/math.h"

class SceneObject;

// The level editor's own view: it takes over the main camera's placement and flies it around
// a point (orbit with the right button, pan with the middle one or Shift and the right, zoom
// with the wheel), and gives the placement back when it ends.
class FreeCamera {
 public:
  void Begin(SceneObject& camera, Vec3 pivot);
  // Gives the camera its placement from before Begin.
  void End();
  // The camera's world is gone: nothing to give back.
  void Forget() { camera_ = nullptr; }
  bool Active() const { return camera_ != nullptr; }
  // One frame of the pointer's movement (points) and wheel; places the camera.
  void Update(Vec2 delta, bool orbit, bool pan, float wheel);
  Vec3 Pivot() const { return pivot_; }
  float Distance() const { return distance_; }

 private:
  void Place();

  SceneObject* camera_ = nullptr;
  Vec3 savedPosition_{0, 0, 0};
  Quat savedRotation_{1, 0, 0, 0};
  Vec3 pivot_{0, 0, 0};
  float yaw_ = 0, pitch_ = 20, distance_ = 10;  // degrees, degrees, world units
};
