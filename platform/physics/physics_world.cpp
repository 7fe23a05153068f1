#include "platform/physics/physics_world.h"

#include "platform/scene/world.h"

// Interim: keeps the world linking while the collision code is written; nothing collides yet.
struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(World&) : impl_(new Impl) {}
PhysicsWorld::~PhysicsWorld() { delete impl_; }
void PhysicsWorld::RunPhase(FramePhase) {}
bool PhysicsWorld::SphereCast(Vec3, float, Vec3, float, PhysicsLayers, RaycastHit*) { return false; }
bool PhysicsWorld::Raycast(Vec3, Vec3, float, PhysicsLayers, RaycastHit*) { return false; }
void PhysicsWorld::OverlapBox(Vec3, Vec3, PhysicsLayers, std::vector<Collider*>& out) { out.clear(); }
void PhysicsWorld::Add(Collider&) {}
void PhysicsWorld::Remove(Collider&) {}

PhysicsWorld& PhysicsOf(World& world) { return world.GetOrAddSystem<PhysicsWorld>(); }
