#pragma once
#include "platform/physics/collider.h"

// An oriented box: centre and size in the node's local space, scaled with it.
class BoxCollider : public Collider {
 public:
  COMPONENT_TYPE(BoxCollider, Collider)
  void Reflect(Reflector& r) override;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};
