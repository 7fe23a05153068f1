#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/reflector.h"
#include "platform/scene/world_system.h"

class Collider;
class World;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Vec2 textureCoord{0, 0};  // mesh colliders only
};

// The physics of one world: keeps the enabled colliders of active objects, reports new
// overlaps in the physics phase and answers queries. Queries hit triggers too, and see the
// collider poses of the last physics phase (or of the moment a collider was enabled).
class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  void RunPhase(FramePhase phase) override;

  // Nearest hit of a sphere swept from origin along direction; a sphere that starts
  // overlapping a collider hits it at distance 0.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                  PhysicsLayers mask, RaycastHit* hit = nullptr);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, PhysicsLayers mask,
               RaycastHit* hit = nullptr);
  // Colliders overlapping an axis-aligned world box, appended to out (cleared first).
  void OverlapBox(Vec3 center, Vec3 halfExtents, PhysicsLayers mask, std::vector<Collider*>& out);

  // Called by colliders.
  void Add(Collider& c);
  void Remove(Collider& c);

 private:
  struct Impl;
  Impl* impl_;
};

// The physics of the world a component lives in (made on first use).
PhysicsWorld& PhysicsOf(World& world);
