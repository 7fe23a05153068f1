#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// Keeps its object turned toward the main camera about the vertical axis only.
class CamBillBoard : public Behaviour {
 public:
  COMPONENT_TYPE(CamBillBoard, Behaviour)
  void OnUpdate() override;

 private:
  Vec3 dir{0, 0, 1};  // the horizontal direction from the object to the camera
};
