#pragma once
#include "platform/scene/behaviour.h"

// Makes the main camera render a depth texture besides its picture.
class CamDepth : public Behaviour {
 public:
  COMPONENT_TYPE(CamDepth, Behaviour)
  void OnStart() override;
};
