#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_node.h"

// Keeps a camera node level with the iron as it travels: the iron's height and track position,
// but always x = 0, so the view stays on the station's centre line while the iron swerves.
class IroningCam : public Behaviour {
 public:
  COMPONENT_TYPE(IroningCam, Behaviour)
  void Reflect(Reflector& r) override { r("ironing", ironing); }

  void OnUpdate() override;

  SceneNode* ironing = nullptr;

 private:
  Vec3 pos{0, 0, 0};
};
