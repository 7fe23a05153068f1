/*
 * Turns each gizmo call into lines, meshes or text on the RenderContext given to Begin. Outside
 * Begin and End that pointer is null and the public draw calls do nothing. Both solid shapes reuse
 * meshes built once in the constructor and one material, whose colour is rewritten before each
 * draw.
 */
#include "platform/render/overlay_gizmos.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_builder.h"
#include "platform/render/render_context.h"

namespace {
constexpr float kSolidAlpha = 0.35f;
}

OverlayGizmos::OverlayGizmos() {
  mesh_builder::Cube(cube_, {1, 1, 1});
  mesh_builder::Sphere(sphere_, 1, 16);
  material_.shader = "unlit";
}

void OverlayGizmos::DrawLine(Vec3 from, Vec3 to) {
  if (ctx_) ctx_->DrawLine(from, to, color);
}

void OverlayGizmos::DrawWireCube(Vec3 c, Vec3 size) {
  if (!ctx_) return;
  const Vec3 h = size * 0.5f;
  // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 (binary 101) lies at +x, -y, +z.
  const auto corner = [&](int i) {
    return c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  };
  // The twelve edges join corners that differ in one axis bit.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) ctx_->DrawLine(corner(i), corner(i | bit), color);
}

void OverlayGizmos::DrawCube(Vec3 center, Vec3 size) {
  if (!ctx_) return;
  material_.color = {color.r, color.g, color.b, color.a * kSolidAlpha};
  ctx_->DrawMesh(cube_, glm::scale(glm::translate(Mat4(1), center), size), material_);
}

// Expects a and b to be perpendicular unit vectors, and a non-null context, which its caller
// checks. The last step reaches a full turn and so closes the ring.
void OverlayGizmos::Circle(Vec3 c, Vec3 a, Vec3 b, float r) {
  constexpr int kSegments = 32;
  Vec3 prev = c + a * r;
  for (int i = 1; i <= kSegments; ++i) {
    const float t = static_cast<float>(i) / kSegments * 2 * math::kPi;
    const Vec3 p = c + (a * std::cos(t) + b * std::sin(t)) * r;
    ctx_->DrawLine(prev, p, color);
    prev = p;
  }
}

void OverlayGizmos::DrawWireSphere(Vec3 center, float radius) {
  if (!ctx_) return;
  Circle(center, {1, 0, 0}, {0, 1, 0}, radius);
  Circle(center, {1, 0, 0}, {0, 0, 1}, radius);
  Circle(center, {0, 1, 0}, {0, 0, 1}, radius);
}

void OverlayGizmos::DrawSphere(Vec3 center, float radius) {
  if (!ctx_) return;
  material_.color = {color.r, color.g, color.b, color.a * kSolidAlpha};
  ctx_->DrawMesh(sphere_, glm::scale(glm::translate(Mat4(1), center), Vec3(radius)), material_);
}

void OverlayGizmos::DrawLabel(Vec3 at, std::string_view text) {
  constexpr float kFarthestLabel = 40;
  if (!ctx_ || text.empty() || glm::length(at - cameraPosition_) > kFarthestLabel) return;
  // Text on a small plane that faces the camera: one unit of text is kLabelScale world units.
  constexpr float kLabelScale = 0.01f, kPixels = 24;
  // Read from right to left: text is scaled down, turned like the camera, then moved to its place.
  // At 0.01, text 24 high covers 0.24 world units.
  Mat4 plane = glm::translate(Mat4(1), at) * glm::mat4_cast(cameraRotation_);
  plane = glm::scale(plane, Vec3(kLabelScale, kLabelScale, kLabelScale));
  ctx_->SetPlane(plane);
  const float width = ctx_->MeasureText(nullptr, text, kPixels);
  const ScreenRect back{{-4, -6}, {width + 4, kPixels}};
  ctx_->DrawRect(back, Rgba{0, 0, 0, 0.55f});
  ctx_->DrawText(nullptr, text, {0, 0}, kPixels, Rgba{color.r, color.g, color.b, 1});
  // Without this, later screen-space calls would still land on the label's plane.
  ctx_->ClearPlane();
}
