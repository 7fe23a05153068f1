#pragma once
#include <string_view>

#include "platform/core/math.h"

// Debug shapes that behaviours draw in OnDrawGizmos; shown while gizmos are switched on.
class Gizmos {
 public:
  virtual ~Gizmos() = default;
  Rgba color{1, 1, 1, 1};
  virtual void DrawLine(Vec3 from, Vec3 to) = 0;
  virtual void DrawWireCube(Vec3 center, Vec3 size) = 0;
  virtual void DrawCube(Vec3 center, Vec3 size) = 0;
  virtual void DrawWireSphere(Vec3 center, float radius) = 0;
  virtual void DrawSphere(Vec3 center, float radius) = 0;
  // A short text at a point, facing the camera, in the current colour.
  virtual void DrawLabel(Vec3 /*at*/, std::string_view /*text*/) {}
};
