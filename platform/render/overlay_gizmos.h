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
  // Labels face the camera; far ones are left out, where they would only be clutter.
  void Begin(RenderContext& ctx, Vec3 cameraPosition, Quat cameraRotation) {
    ctx_ = &ctx;
    cameraPosition_ = cameraPosition;
    cameraRotation_ = cameraRotation;
  }
  void End() { ctx_ = nullptr; }

  void DrawLine(Vec3 from, Vec3 to) override;
  void DrawWireCube(Vec3 center, Vec3 size) override;
  void DrawCube(Vec3 center, Vec3 size) override;
  void DrawWireSphere(Vec3 center, float radius) override;
  void DrawSphere(Vec3 center, float radius) override;
  void DrawLabel(Vec3 at, std::string_view text) override;

 private:
  void Circle(Vec3 center, Vec3 a, Vec3 b, float radius);
  RenderContext* ctx_ = nullptr;
  Vec3 cameraPosition_{0, 0, 0};
  Quat cameraRotation_{1, 0, 0, 0};
  Mesh cube_, sphere_;
  Material material_;
};
