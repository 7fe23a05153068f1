#pragma once
#include "platform/physics/collider.h"

// A sphere: centre in the node's local space; the radius grows with the node's largest scale.
class SphereCollider : public Collider {
 public:
  COMPONENT_TYPE(SphereCollider, Collider)
  void Reflect(Reflector& r) override;
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
};
