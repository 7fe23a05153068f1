#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"

class SceneNode;

// A camera placement the brain can make live: the highest priority among the active ones wins
// (ties: the most recently activated). Its body places it: a ThirdPersonFollow on the same
// object with a follow target, else its own node. lookAt, if set, turns it toward a target;
// without one a followed camera takes the target's rotation, an unfollowed one its node's.
// Each rig update also moves the virtual camera's own node to the placement. A ScreenFraming
// on the same object adapts the field of view and the target's place to the screen's aspect.
class VirtualCamera : public Component {
 public:
  COMPONENT_TYPE(VirtualCamera, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  // Where it is and what it follows and looks at.
  void OnDrawGizmos(Gizmos& g) override;

  int priority = 10;
  SceneNode* follow = nullptr;
  SceneNode* lookAt = nullptr;
  float fieldOfView = 60;

  // Computes this frame's placement; damping starts afresh after each activation.
  void UpdateState(float dt);
  Vec3 StatePosition() const { return statePosition_; }
  Quat StateRotation() const { return stateRotation_; }
  float StateFieldOfView() const { return stateFov_; }
  // Grows with every activation in the world: the later one wins a priority tie.
  uint64_t ActivationSerial() const { return activationSerial_; }

 private:
  Vec3 statePosition_{0, 0, 0};
  Quat stateRotation_{1, 0, 0, 0};
  float stateFov_ = 60;
  uint64_t activationSerial_ = 0;
  bool hasState_ = false;
};
