#pragma once
#include "platform/physics/collider.h"

// An oriented box: centre and size in the node's local space, scaled with it.
class BoxCollider : public Collider {
 public:
  COMPONENT_TYPE(BoxCollider, Collider)
  void Reflect(Reflector& r) override;
  ColliderField<Vec3> center{this, Vec3{0, 0, 0}};
  ColliderField<Vec3> size{this, Vec3{1, 1, 1}};
};
