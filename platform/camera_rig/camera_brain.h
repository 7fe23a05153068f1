#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

class VirtualCamera;

// On the main camera: each frame (camera-rig phase) picks the live virtual camera and places
// the camera it sits on (position, rotation, and the field of view of a Camera component).
// When the live camera changes it blends from where the camera was to the new one over
// defaultBlend seconds, eased in and out; the first live camera is a cut. A change of targets
// on the live camera is the virtual camera's own damping, not a blend.
class CameraBrain : public Component {
 public:
  COMPONENT_TYPE(CameraBrain, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  float defaultBlend = 1;

  // True from the moment a camera that will take over is active (even before the rig phase of
  // that frame) until the blend time has passed.
  bool IsBlending() const;
  VirtualCamera* Live() const { return live_; }
  void UpdateRig(float dt);
  // A short shake on top of wherever the camera is placed: it turns about its own forward and
  // right axes by up to maxAngle degrees, frequency times a second, dying away over seconds.
  // A wave of time, not of random draws, so a shake never shifts the game's random source.
  void Shake(float maxAngle, float seconds, float frequency = 14);

 private:
  void Place(Vec3 position, Quat rotation, float fov);

  VirtualCamera* live_ = nullptr;
  Vec3 fromPosition_{0, 0, 0};
  Quat fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60;
  float blendTime_ = 0;
  float blendDuration_ = 0;
  float shakeAngle_ = 0;
  float shakeDuration_ = 0;
  float shakeTime_ = 0;
  float shakeFrequency_ = 0;
};
