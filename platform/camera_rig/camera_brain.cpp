#include "platform/camera_rig/camera_brain.h"

#include <cmath>
#include <numbers>

#include "platform/camera_rig/camera_rig_system.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"

namespace {
float EaseInOut(float t) {
  t = math::Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

void CameraBrain::Reflect(Reflector& r) { r("defaultBlend", defaultBlend, FieldBounds{0, 60}); }

void CameraBrain::OnEnable() { RigOf(GetWorld()).Add(this); }

void CameraBrain::OnDisable() {
  if (auto* rig = GetSystem<CameraRigSystem>(GetWorld())) rig->Remove(this);
}

bool CameraBrain::IsBlending() const {
  if (blendTime_ < blendDuration_) return true;
  // A switch this frame's rig phase will make: a blend unless it is the first pick or a cut.
  if (!live_ || defaultBlend <= 0) return false;
  const auto* rig = GetSystem<CameraRigSystem>(GetWorld());
  VirtualCamera* best = rig ? rig->Best() : nullptr;
  return best && best != live_;
}

void CameraBrain::Shake(float maxAngle, float seconds, float frequency) {
  if (!(seconds > 0) || !(maxAngle > 0)) return;
  shakeAngle_ = maxAngle;
  shakeDuration_ = seconds;
  shakeFrequency_ = frequency;
  shakeTime_ = 0;
}

void CameraBrain::UpdateRig(float dt) {
  if (shakeTime_ < shakeDuration_) shakeTime_ += dt;
  VirtualCamera* best = RigOf(GetWorld()).Best();
  if (best != live_) {
    const Camera* cam = Object().GetComponent<Camera>();
    if (live_ && best && defaultBlend > 0) {
      fromPosition_ = Node().Position();
      fromRotation_ = Node().Rotation();
      fromFov_ = cam ? cam->fieldOfView : best->StateFieldOfView();
      blendTime_ = 0;  // the frame of the switch shows the start of the blend
      blendDuration_ = defaultBlend;
    } else {
      blendTime_ = blendDuration_ = 0;
    }
    live_ = best;
  } else if (blendTime_ < blendDuration_) {
    blendTime_ += dt;
  }
  if (!live_) return;  // no camera to follow: stay where the last one left the camera

  if (blendTime_ >= blendDuration_) {
    Place(live_->StatePosition(), live_->StateRotation(), live_->StateFieldOfView());
    return;
  }
  const float t = EaseInOut(blendTime_ / blendDuration_);
  Place(glm::mix(fromPosition_, live_->StatePosition(), t),
        math::Slerp(fromRotation_, live_->StateRotation(), t),
        math::Lerp(fromFov_, live_->StateFieldOfView(), t));
}

void CameraBrain::Place(Vec3 position, Quat rotation, float fov) {
  if (shakeTime_ < shakeDuration_) {
    const float left = 1 - shakeTime_ / shakeDuration_;
    const float phase = 2 * std::numbers::pi_v<float> * shakeFrequency_ * shakeTime_;
    // Roll and pitch out of step, so the shake does not look like a nod.
    const float roll = shakeAngle_ * left * std::sin(phase);
    const float pitch = 0.6f * shakeAngle_ * left * std::sin(1.7f * phase + 1);
    rotation = rotation * math::FromEuler(Vec3(pitch, 0, roll));
  }
  Node().SetPosition(position);
  Node().SetRotation(rotation);
  if (auto* cam = Object().GetComponent<Camera>()) cam->fieldOfView = fov;
}
