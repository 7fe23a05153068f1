/*
 * Turns the node's pose and the lens fields into view and projection matrices, and uses them to
 * convert between world points and pixels. Nothing is cached: the matrices and the pixel size are
 * worked out on each call, so a changed field or a moved node counts at once. While enabled, the
 * camera is registered with the world's RenderSystem, which also picks the main camera.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/level_check.h"
#include "platform/render/render_target.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_systems.h"

void Camera::Reflect(Reflector& r) {
  r("fieldOfView", fieldOfView, FieldBounds{1, 179});
  r("orthographic", orthographic);
  r("orthographicSize", orthographicSize, FieldBounds{0.01, 100000});
  r("nearClip", nearClip, FieldBounds{0.001, 100000});
  r("farClip", farClip, FieldBounds{0.01, 100000});
  r("clearMode", clearMode);
  r("background", background);
  r.Mask("cullingMask", cullingMask);
  r("targetTexture", targetTexture);
  r("depth", depth, FieldBounds{-1000, 1000});
  r("depthTexture", depthTexture);
  r("enabled", enabled);
}

void Camera::CheckLevel(LevelCheck& check) const {
  // A projection with equal or crossed clip planes divides by zero or draws nothing.
  if (!(nearClip < farClip))
    check.Problem("farClip", "more than nearClip (" + std::to_string(nearClip) + ")", std::to_string(farClip));
}

Camera* Camera::Main(World& world) {
  auto* rs = GetSystem<RenderSystem>(world);
  return rs ? rs->MainCamera() : nullptr;
}

Vec2 Camera::PixelSize() const {
  if (targetTexture && targetTexture->Width() > 0 && targetTexture->Height() > 0)
    return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
  // A screen without a size counts as one pixel, so Aspect and ScreenPointToRay never divide by
  // zero.
  const Engine& e = EngineOf(GetWorld());
  return {static_cast<float>(e.screenWidth > 0 ? e.screenWidth : 1),
          static_cast<float>(e.screenHeight > 0 ? e.screenHeight : 1)};
}

float Camera::Aspect() const {
  const Vec2 s = PixelSize();
  return s.x / s.y;
}

// The world is left-handed and so is GL's clip space: the left-handed projections map the
// camera's +z forward straight into it, with x right and y up, so nothing is mirrored.
Mat4 Camera::Projection() const {
  // Keeps the planes positive and apart whatever the fields hold: nearClip 0 with farClip 0 gives
  // 0.01 and 1.01.
  const float n = nearClip > 0 ? nearClip : 0.01f;
  const float f = farClip > n ? farClip : n + 1;
  const float aspect = Aspect();
  if (orthographic) {
    const float h = orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
  }
  const float fov = math::Clamp(fieldOfView, 0.1f, 179.0f) * math::kDegToRad;
  return glm::perspectiveLH_NO(fov, aspect, n, f);
}

Mat4 Camera::View() const {
  const SceneNode& node = Node();
  // The node's scale is left out, so it cannot stretch the view.
  const Mat4 camToWorld = glm::translate(Mat4(1), node.Position()) * glm::mat4_cast(node.Rotation());
  return glm::inverse(camToWorld);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec4 view = View() * Vec4(world, 1);
  const Vec4 clip = Projection() * view;
  // In perspective w is the distance along the forward axis, zero level with the camera. Behind it
  // w is negative and x and y come out mirrored, so check the returned z before using them.
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const Vec2 size = PixelSize();
  return {(clip.x / w * 0.5f + 0.5f) * size.x, (clip.y / w * 0.5f + 0.5f) * size.y, view.z};
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
  const Vec2 size = PixelSize();
  const Vec2 ndc{screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1};
  const Mat4 inv = glm::inverse(Projection() * View());
  // Depths -1 and 1 are the near and far planes in these projections; dividing by w afterwards
  // undoes the perspective.
  Vec4 nearP = inv * Vec4(ndc, -1, 1);
  Vec4 farP = inv * Vec4(ndc, 1, 1);
  nearP /= nearP.w;
  farP /= farP.w;
  origin = Vec3(nearP);
  direction = glm::normalize(Vec3(farP) - Vec3(nearP));
}

void Camera::OnEnable() { GetOrAddSystem<RenderSystem>(GetWorld()).Add(this); }

void Camera::OnDisable() {
  // Looks the system up without creating it, since a world that has none holds nothing to remove.
  if (auto* rs = GetSystem<RenderSystem>(GetWorld())) rs->Remove(this);
}
