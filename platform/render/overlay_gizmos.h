#pragma once
#include "platform/render/gizmos.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

class RenderContext;

// Gizmos drawn through a world-space RenderContext: wire shapes as lines, solid shapes as
// translucent meshes in the current colour.
class OverlayGizmos : public Gizmos {
 public:
  OverlayGizmos();
  void Begin(RenderContext& ctx) { ctx_ = &ctx; }
  void End() { ctx_ = nullptr; }

  void DrawLine(Vec3 from, Vec3 to) override;
  void DrawWireCube(Vec3 center, Vec3 size) override;
  void DrawCube(Vec3 center, Vec3 size) override;
  void DrawWireSphere(Vec3 center, float radius) override;
  void DrawSphere(Vec3 center, float radius) override;

 private:
  void Circle(Vec3 center, Vec3 a, Vec3 b, float radius);
  RenderContext* ctx_ = nullptr;
  Mesh cube_, sphere_;
  Material material_;
};
