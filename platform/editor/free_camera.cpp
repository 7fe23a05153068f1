/*
 * Keeps a view as a pivot, two angles and a distance, and derives the camera's placement from them
 * in Place. Begin saves the node's placement and works the angles out from it, Update changes
 * them, and End restores what was saved.
 */
#include "platform/editor/free_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace {
// Yaw 0 and pitch 0 look along +Z, yaw 90 looks along +X, and a positive pitch looks down.
Vec3 Forward(float yaw, float pitch) {
  const float y = glm::radians(yaw), p = glm::radians(pitch);
  return Vec3(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
}
}  // namespace

void FreeCamera::Begin(SceneObject& camera, Vec3 pivot) {
  camera_ = &camera;
  savedPosition_ = camera.Node().Position();
  savedRotation_ = camera.Node().Rotation();
  pivot_ = pivot;
  // Start from the game's view of the pivot, so the picture does not jump.
  const Vec3 to = pivot - savedPosition_;
  distance_ = std::max(1.0f, glm::length(to));
  const Vec3 f = glm::length(to) > 1e-3f ? glm::normalize(to) : Vec3(0, 0, 1);
  // The inverse of Forward; the clamp keeps rounding from pushing asin out of its range.
  yaw_ = glm::degrees(std::atan2(f.x, f.z));
  pitch_ = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
  Place();
}

void FreeCamera::End() {
  if (!camera_) return;
  camera_->Node().SetPosition(savedPosition_);
  camera_->Node().SetRotation(savedRotation_);
  camera_ = nullptr;
}

void FreeCamera::Update(Vec2 delta, bool orbit, bool pan, float wheel) {
  if (!camera_) return;
  if (pan) {
    const Vec3 f = Forward(yaw_, pitch_);
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), f));
    const Vec3 up = glm::cross(f, right);
    // Panning grows with distance: at 10 units, 100 points move the pivot by 2.
    const float scale = distance_ * 0.002f;
    pivot_ += (-right * delta.x + up * delta.y) * scale;
  } else if (orbit) {
    yaw_ += delta.x * 0.3f;
    // Stops short of the vertical, where the cross product with world up used for panning is zero.
    pitch_ = std::clamp(pitch_ + delta.y * 0.3f, -89.0f, 89.0f);
  }
  // Each wheel step multiplies the distance by 0.9, so 10 becomes 9.
  if (wheel != 0) distance_ = std::clamp(distance_ * std::pow(0.9f, wheel), 0.5f, 2000.0f);
  Place();
}

void FreeCamera::Place() {
  const Vec3 f = Forward(yaw_, pitch_);
  camera_->Node().SetPosition(pivot_ - f * distance_);
  camera_->Node().SetRotation(math::LookRotation(f));
}
