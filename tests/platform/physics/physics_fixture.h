/*
 * Shared ground for the physics tests: a world, short ways to place colliders in it, and a log of
 * trigger entries. Box, Sphere and Plane go through Make, set the shape and activate the object
 * last, so a collider joins physics complete. Each object also carries a TriggerLog that writes to
 * the current fixture's log once the world ticks.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/scene/world.h"

// Writes every trigger entry it hears of as "<label><<other object's name>".
class TriggerLog : public Behaviour {
 public:
  COMPONENT_TYPE(TriggerLog, Behaviour)
  void Reflect(Reflector& r) override { r("label", label); }
  // The listener's label comes first, so a touching pair where both sides listen leaves two lines,
  // one each way round. onEnter runs after the line is written.
  void OnTriggerEnter(Collider& other) override {
    if (log) log->push_back(label + "<" + other.Object().name);
    if (onEnter) onEnter(other);
  }
  std::string label;
  std::function<void(Collider&)> onEnter;
  // Static because the level loader creates these components too and has no way to hand them a
  // log. It serves one living PhysicsTest at a time.
  static inline std::vector<std::string>* log = nullptr;
};

// Local transform with neutral defaults, so {{0, 0, 8}} gives just a position.
struct Placement {
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

struct PhysicsTest {
  Engine engine;
  World world{engine};
  std::vector<std::string> log;
  PhysicsTest() { TriggerLog::log = &log; }
  // Members are destroyed after this body, log before world, so an entry heard during the world's
  // teardown finds null and not a dead vector.
  ~PhysicsTest() { TriggerLog::log = nullptr; }

  PhysicsWorld& Physics() { return PhysicsOf(world); }
  void Tick() { world.Tick(1 / 30.f); }

  // An active object with the collider, then a TriggerLog labelled with the object's name.
  template <class C>
  C* Make(const std::string& name, Placement at, bool trigger, int layer = 0) {
    // The object is handed back not yet activated: callers must finish the collider and then call
    // Activate.
    SceneObject* o = world.CreateObject(name);
    o->layer = layer;
    o->Node().SetLocalPosition(at.position);
    o->Node().SetLocalEulerAngles(at.euler);
    o->Node().SetLocalScale(at.scale);
    C* c = world.AddComponent<C>(*o);
    c->isTrigger = trigger;
    world.AddComponent<TriggerLog>(*o)->label = name;
    return c;
  }
  BoxCollider* Box(const std::string& name, Placement at, Vec3 size, bool trigger = false, int layer = 0) {
    auto* c = Make<BoxCollider>(name, at, trigger, layer);
    c->size = size;
    world.Activate(c->Object());
    return c;
  }
  SphereCollider* Sphere(const std::string& name, Placement at, float radius, bool trigger = false,
                         int layer = 0) {
    auto* c = Make<SphereCollider>(name, at, trigger, layer);
    c->radius = radius;
    world.Activate(c->Object());
    return c;
  }
  // A plane in the local xz plane facing +y, uv (0,0) at its (-x,-z) corner.
  MeshCollider* Plane(const std::string& name, Placement at, Vec2 size, bool trigger = false,
                      int layer = 0) {
    Mesh* mesh = world.MakeAsset<Mesh>();
    mesh_builder::Plane(*mesh, size);
    auto* c = Make<MeshCollider>(name, at, trigger, layer);
    c->mesh = mesh;
    world.Activate(c->Object());
    return c;
  }
  static TriggerLog& LogOf(Collider& c) { return *c.Object().GetComponent<TriggerLog>(); }
};
