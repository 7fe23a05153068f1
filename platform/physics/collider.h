#pragma once
#include "platform/core/math.h"
#include "platform/render/bounds.h"
#include "platform/scene/component.h"

class Mesh;
class PhysicsWorld;

// A collision volume that follows its node's world position, rotation and scale. A trigger
// reports overlaps to the behaviours of both objects (OnTriggerEnter) and is hit by queries.
class Collider : public Component {
 public:
  COMPONENT_TYPE(Collider, Component)
  void Reflect(Reflector& r) override;

  bool isTrigger = false;
  bool IsEnabled() const { return enabled_; }
  // Switched off, it leaves every overlap; switched on again while overlapping, a new entry.
  void SetEnabled(bool on);

  // World bounds at the last physics sync.
  const Bounds& WorldBounds() const { return worldBounds_; }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool enabled_ = true;
  Bounds worldBounds_;
  int proxy_ = -1;  // the physics world's handle
  friend class PhysicsWorld;
};

class BoxCollider : public Collider {
 public:
  COMPONENT_TYPE(BoxCollider, Collider)
  void Reflect(Reflector& r) override;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  COMPONENT_TYPE(SphereCollider, Collider)
  void Reflect(Reflector& r) override;
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
};

// The triangles of a mesh asset; ray casts report the texture coordinate of the hit.
class MeshCollider : public Collider {
 public:
  COMPONENT_TYPE(MeshCollider, Collider)
  void Reflect(Reflector& r) override;
  Mesh* mesh = nullptr;
};
