#pragma once
#include "platform/physics/collider.h"

class Mesh;

// The triangles of a mesh asset; ray casts report the texture coordinate of the hit.
class MeshCollider : public Collider {
 public:
  COMPONENT_TYPE(MeshCollider, Collider)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  Mesh* mesh = nullptr;
};
