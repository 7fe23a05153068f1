#pragma once
#include "platform/physics/collider.h"

// A sphere: centre in the node's local space; the radius grows with the node's largest scale.
class SphereCollider : public Collider {
 public:
  COMPONENT_TYPE(SphereCollider, Collider)
  void Reflect(Reflector& r) override;
  ColliderField<Vec3> center{this, Vec3{0, 0, 0}};
  ColliderField<float> radius{this, 0.5f};
};
