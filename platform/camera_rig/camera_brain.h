#pragma once
#include "platform/scene/component.h"

class VirtualCamera;

// On the main camera: each frame (camera-rig phase) picks the live virtual camera, blends from
// the previous one over defaultBlend seconds with ease-in-out when it changes, and places the
// camera (position, rotation, field of view).
class CameraBrain : public Component {
 public:
  COMPONENT_TYPE(CameraBrain, Component)
  void Reflect(Reflector& r) override;
  float defaultBlend = 1;

  bool IsBlending() const { return blendTime_ < blendDuration_; }
  VirtualCamera* Live() const { return live_; }
  void UpdateRig(float dt);

 private:
  VirtualCamera* live_ = nullptr;
  Vec3 fromPosition_{0, 0, 0};
  Quat fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60;
  float blendTime_ = 0;
  float blendDuration_ = 0;
};
