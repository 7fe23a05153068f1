#pragma once
#include "platform/scene/component.h"

class SceneNode;

// A camera placement the brain can make live: highest priority among the active ones wins
// (ties: the most recently activated). Without a body component it sits at its own node;
// lookAt, if set, turns it toward a target.
class VirtualCamera : public Component {
 public:
  COMPONENT_TYPE(VirtualCamera, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;

  int priority = 10;
  SceneNode* follow = nullptr;
  SceneNode* lookAt = nullptr;
  float fieldOfView = 60;

  // The placement the camera wants this frame (set by the rig each frame).
  Vec3 statePosition{0, 0, 0};
  Quat stateRotation{1, 0, 0, 0};
  uint64_t activationSerial = 0;
};

// Body: keeps the camera behind the follow target: at the target's position plus
// shoulderOffset (in the target's frame), then cameraDistance back along the target's forward;
// damping (seconds, per axis of the target's frame) smooths the motion.
class ThirdPersonFollow : public Component {
 public:
  COMPONENT_TYPE(ThirdPersonFollow, Component)
  void Reflect(Reflector& r) override;
  Vec3 shoulderOffset{0, 0, 0};
  float verticalArmLength = 0;
  float cameraDistance = 5;
  Vec3 damping{0.1f, 0.1f, 0.1f};

  // The undamped position for the target's current placement.
  Vec3 TargetPosition() const;
};
