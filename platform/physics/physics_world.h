#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/query_gizmos.h"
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
//
// The physics phase places every collider at its node's world pose and finds the pairs that
// overlap where at least one side is a trigger (colliders of one object never pair). A pair that
// did not overlap in the previous phase is an entry: the behaviours of the object of the collider
// that joined the world first get OnTriggerEnter(the other collider), in component order, then
// those of the other object. Entries are reported ordered by the join order of their earlier
// collider, then of the later one. Once a handler deactivates or destroys an object or switches
// one of the pair's colliders off, that collider takes part in no further entry of the phase.
// A pair that stops overlapping is forgotten; a collider that leaves the world and joins again
// starts afresh, so an overlap it still has is a new entry.
//
// A collider that moved since the last phase is swept along the straight path (rotation taken
// at the end pose), so a fast projectile still enters a thin volume it passed through. A collider
// in its first phase after joining, or one that moved farther than kMaxSweep, is not swept: it
// was placed there (a pooled object taken and moved, a teleport).
//
// Cost follows what moves: a collider at rest (nothing it is made from changed: its nodes are
// watched and its fields heard when written) is not visited, and pairs are tested only where one
// side moved, so a long track of still volumes costs no more per frame than a short one.
class PhysicsWorld : public WorldSystem {
 public:
  static constexpr float kMaxSweep = 10.0f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  void RunPhase(FramePhase phase) override;
  // This frame's casts.
  void DrawGizmos(Gizmos& g) override { queries_.Draw(g); }

  // Nearest hit of a sphere swept from origin along direction; a sphere that starts
  // overlapping a collider hits it at distance 0, with the origin as point and -direction as
  // normal. Equal distances go to the collider that joined first. Rays alike, with the texture
  // coordinate of the hit on mesh colliders (either face of a triangle is hit).
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                  PhysicsLayers mask, RaycastHit* hit = nullptr);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, PhysicsLayers mask,
               RaycastHit* hit = nullptr);
  // Colliders overlapping an axis-aligned world box, appended to out (cleared first) in the
  // order they joined the world.
  void OverlapBox(Vec3 center, Vec3 halfExtents, PhysicsLayers mask, std::vector<Collider*>& out);

  // Colliders in the world now (enabled, on active objects).
  size_t ColliderCount() const;
  // How many times the world bounds of a collider with reportBoundsChanges were set (it joined,
  // or it was placed where it had not been): while this stays, so do all their bounds.
  uint64_t ReportedBoundsChanges() const;

  // Called by colliders.
  void Add(Collider& c);
  void Remove(Collider& c);
  // One of the collider's fields was written.
  void FieldsWritten(Collider& c);

 private:
  struct Impl;
  Impl* impl_;
  QueryGizmos queries_;
};

// The physics of the world a component lives in (made on first use).
PhysicsWorld& PhysicsOf(World& world);
