#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class SceneNode;

// A run cycle of rigid limbs, driven by how far the object travels: the swingA limbs swing
// forward about their own x axis while the swingB limbs swing back, one whole cycle every
// strideLength, and bobNode rises twice a cycle. Standing still, the limbs settle straight.
// Only the limbs' rotations and bobNode's height change, never the object's own pose.
// Limbs are authored hanging straight (their own rotation is replaced).
class RunCycle : public Behaviour {
 public:
  COMPONENT_TYPE(RunCycle, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnEnable() override;
  void OnUpdate() override;

  std::vector<SceneNode*> swingA;
  std::vector<SceneNode*> swingB;
  float swingAngle = 35;    // degrees at full stride
  float strideLength = 2;   // distance per cycle
  float bobHeight = 0;
  SceneNode* bobNode = nullptr;

  float Phase() const { return phase_; }
  float Amount() const { return amount_; }

 private:
  void Pose(float angle, float bob);

  Vec3 lastPos_{0, 0, 0};
  bool placed_ = false;  // lastPos_ holds this activation's last position
  float phase_ = 0;      // radians
  float amount_ = 0;     // 0 standing .. 1 running, eased
  float bobRestY_ = 0;
};
