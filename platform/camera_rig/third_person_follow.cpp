/*
 * Computes where a follow camera should stand behind its target and moves it there with damping
 * per axis. Neither method keeps state: the caller passes in the last position, and Step closes
 * part of the gap to TargetPosition.
 */
#include "platform/camera_rig/third_person_follow.h"

#include <cmath>

#include "platform/scene/scene_node.h"

namespace {
// The fraction of the distance covered in dt when 99% is covered in dampTime.
float DampFraction(float dampTime, float dt) {
  if (dampTime <= 1e-4f || dt <= 0) return dt <= 0 ? 0.0f : 1.0f;
  constexpr float kLogResidual = 4.6051702f;  // -ln(0.01)
  // With dampTime 0.1, one step of 0.1 covers 0.99 of the gap; two steps of 0.05 cover 0.9 each
  // and leave the same 1%.
  return 1 - std::exp(-kLogResidual * dt / dampTime);
}
}  // namespace

void ThirdPersonFollow::Reflect(Reflector& r) {
  r("shoulderOffset", shoulderOffset);
  r("verticalArmLength", verticalArmLength);
  r("cameraDistance", cameraDistance, FieldBounds{0, 1000});
  r("damping", damping, FieldBounds{0, 100});
}

Vec3 ThirdPersonFollow::TargetPosition(const SceneNode& target) const {
  const Quat q = target.Rotation();
  const Vec3 hand = target.Position() + q * (shoulderOffset + Vec3(0, verticalArmLength, 0));
  return hand - (q * Vec3(0, 0, 1)) * cameraDistance;
}

Vec3 ThirdPersonFollow::Step(Vec3 current, const SceneNode& target, float dt) const {
  const Quat q = target.Rotation();
  // The inverse rotation brings the gap into the target's frame, so each damping value acts along
  // the target's own axis.
  Vec3 local = glm::inverse(q) * (TargetPosition(target) - current);
  local.x *= DampFraction(damping.x, dt);
  local.y *= DampFraction(damping.y, dt);
  local.z *= DampFraction(damping.z, dt);
  return current + q * local;
}
