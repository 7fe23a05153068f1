#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

class SceneNode;

// Body of a virtual camera on the same object: keeps it behind its follow target, at the
// target's position plus shoulderOffset (in the target's frame), then verticalArmLength up the
// target's up axis, then cameraDistance back along the target's forward axis. damping (seconds
// per axis of the target's frame, 0 = none) is the time to cover 99% of a change.
class ThirdPersonFollow : public Component {
 public:
  COMPONENT_TYPE(ThirdPersonFollow, Component)
  void Reflect(Reflector& r) override;
  Vec3 shoulderOffset{0, 0, 0};
  float verticalArmLength = 0;
  float cameraDistance = 5;
  Vec3 damping{0.1f, 0.1f, 0.1f};

  // The undamped position for a target's current placement.
  Vec3 TargetPosition(const SceneNode& target) const;
  // One damped step from current toward TargetPosition(target).
  Vec3 Step(Vec3 current, const SceneNode& target, float dt) const;
};
